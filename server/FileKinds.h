#pragma once
// The kinds of file the editor keeps: sessions, console files and the
// libraries of each kind. A file opened where another kind belongs is told
// from its bytes, so that the refusal names what it holds and where it opens
// rather than calling it damaged.
#include <QByteArray>
#include <QString>

namespace NS_Utilities {

// A file kind: a library kind (0 and up, stores/LibraryKindTable.h) or one of these.
enum : int { kNoEditorFile = -3, kSessionFile = -2, kConsoleFile = -1 };

// The bytes read from the start of a file that tell its kind when the whole
// file is not read.
constexpr qint64 kFileKindHeadBytes = 4096;

// The kind of file that bytes hold. whole: bytes are the whole file, and a
// console or library file counts only when all of its records are sound;
// otherwise bytes are its beginning and its headers alone tell. A session is
// told by its header (any version of this model). kNoEditorFile for
// anything else, damaged files included.
int editorFileKind(const QByteArray& bytes, bool whole);

// "a session", "a console file", "a Scene library", "an Equalizer library".
QString editorFileKindName(int kind);
// Where a file of the kind opens, as an instruction: "open it with File >
// Open Session..., Files of type Console File", "open it in the Scene tab of
// the Library window".
QString editorFileAdvice(int kind);

}  // namespace NS_Utilities
