#pragma once
// What a library list and its panel need of the Library window that contains
// them: the window's parameter server. The window implements this interface;
// the lists find it among their ancestors, so a list outside a Library window
// simply has no host.
class QWidget;
class TMemAPIBasic;

class ILibraryHost {
 public:
  virtual ~ILibraryHost() = default;
  // The window's server; null before the window is bound to one.
  virtual TMemAPIBasic* memAPI() const = 0;
};

namespace NS_Library {
// The nearest ancestor of w (w itself excluded) that is a Library window; null for none.
ILibraryHost* libraryHostOf(const QWidget* w);
}  // namespace NS_Library
