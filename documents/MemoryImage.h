#pragma once
// The memory image: the whole console memory that the editor keeps in files
// (setup memory, scene store and current scene, the numbered libraries, user
// layers and keys, program and control collections, plug-in effect card
// data), written as one tagged record container through the bulk category
// accessors and read back the same way.
//
// Reading first checks the whole container (structure, every record's
// category, id and size, and the payload of every memory blob); only an
// image that is good is applied.
#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>

class TMemAPI;
struct TLibraryInfo;

class TMemoryImage {
 public:
  enum EFormat { kFormatConsoleFile = 1, kFormatSessionBlock = 2 };
  // The first variant of the session block.
  static QString blockTag() { return QStringLiteral("Tamarin - Binary Data"); }

  // One record of a checked image, ready to be applied.
  struct TItem {
    TLibraryInfo* info = nullptr;
    int index = 0;
    bool current = false;
    int first = 0;
    const uint8_t* data = nullptr;  // inside the image bytes
    uint32_t length = 0;
  };

  explicit TMemoryImage(TMemAPI& server) : m_server(server) {}

  // The container of the whole memory.
  QByteArray assemble();
  // Format 1: the container bytes alone; format 2: the tag variant and the
  // container as one byte block; other formats write nothing. 0, or
  // 0x80000008 when the stream could not take the bytes.
  int save(QDataStream& stream, int format);

  // The largest image the reader accepts, from the category table: every
  // entry a record may name at its category's largest entry size, in the
  // container's layout. The largest session memory-image block (tag variant,
  // length and image).
  qint64 largestSize();
  qint64 largestBlockSize();
  // Bytes a variant takes in a version-6 stream.
  static qint64 variantBytes(const QVariant& value);

  // Reads the image bytes of a format from the stream (format 1: everything
  // the device holds; format 2: tag variant and byte block), never more than
  // limit bytes of image: a larger one is refused (tooLarge set) before it
  // is read. False when the stream ended early or held something else.
  static bool readBytes(QDataStream& stream, int format, QByteArray& bytes, qint64 limit,
                        bool* tooLarge = nullptr);
  // Checks an image completely; items point into bytes. False, with the
  // reason in why, for an image that must not be applied.
  bool parse(const QByteArray& bytes, QVector<TItem>& items, QString* why = nullptr);
  // Applies checked items under the server lock; returns the count of items
  // that the accessors refused.
  int apply(const QVector<TItem>& items);

  // Reads, checks and applies; 0 when the image was applied, 0x80000008 when
  // it was refused (nothing changed). Formats other than 1 and 2 read
  // nothing and return 0.
  int load(QDataStream& stream, int format);
  // Reads and checks without applying; 0 when good.
  int check(QDataStream& stream, int format);

 private:
  TMemAPI& m_server;
};
