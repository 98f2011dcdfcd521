#pragma once
// The document base of the server: registered document kinds and the
// modified flag. File dialogs, registered-extension handling and the stream
// operations of sessions and console files are added by the session issue;
// this is the part the parameter server needs now.
#include <QDataStream>
#include <QString>
#include <QStringList>
#include <atomic>

namespace NS_Utilities {

class TDocuSaveLoad {
public:
  enum { kFlagModified = 1 };
  TDocuSaveLoad() = default;
  virtual ~TDocuSaveLoad() = default;

  // Registers a document kind; kinds are numbered from 0 in registration order.
  int registerDocumentKind(const QString& extension, const QString& description) {
    m_extensions << extension;
    m_descriptions << description;
    return m_extensions.size() - 1;
  }
  QStringList extensions() const { return m_extensions; }
  QStringList descriptions() const { return m_descriptions; }

  bool isModified() const { return m_flags.load() & kFlagModified; }
  void setModified(bool on) {
    if (on)
      m_flags.fetch_or(kFlagModified);
    else
      m_flags.fetch_and(~quint32(kFlagModified));
  }
  quint32 docFlags() const { return m_flags.load(); }

  virtual QString hostAppName() const = 0;
  // Stream operations of the document kinds (format = registration number);
  // 0 on success.
  virtual int saveViaStream(QDataStream&, int format) { return format < 0 ? 0 : 0; }
  virtual int loadViaStream(QDataStream&, int format) { return format < 0 ? 0 : 0; }

private:
  std::atomic<quint32> m_flags{0};
  QStringList m_extensions;
  QStringList m_descriptions;
};

}  // namespace NS_Utilities
