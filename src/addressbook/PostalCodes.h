#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

// The postal-code list: for each code the prefecture, city and town. Looked up by code (the whole code
// or its first digits) and by an address typed in part.
//
// Its file ("postal-codes.dat") is the magic line "PELMO-POSTAL 1" followed by zlib-compressed UTF-8 text
// (in Qt's compressed form: the text's length as four big-endian bytes, then the zlib stream):
//   the number of cities
//   one line per city: prefecture TAB city
//   one line per code, sorted: code TAB city line number (from 0) TAB town
// A code has seven digits; a five-digit code stands for every code that begins with it (the floors of one
// large building). A town may be empty (the whole city). Lines end with LF.

struct PostalEntry
{
    QString code; // seven digits (or five for a whole building)
    QString prefecture;
    QString city;
    QString town;

    QString address() const { return prefecture + city + town; }
    bool operator==(const PostalEntry &) const = default;
};

class PostalCodeTable
{
public:
    // Reads a postal-code file; false with *error (in Japanese) when it is missing or damaged.
    bool load(const QString &path, QString *error = nullptr);
    bool loadBytes(const QByteArray &fileBytes, QString *error = nullptr);

    std::size_t size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.empty(); }

    // The towns of a code: seven digits give that code's towns (a building's five-digit entry when it has
    // none of its own); fewer digits give every code beginning with them. Hyphens, "〒" and full-width
    // digits are allowed. At most limit entries, in code order.
    QList<PostalEntry> lookupCode(const QString &code, int limit = 1000) const;
    // The entries whose address (prefecture + city + town) contains the text (blanks ignored), in code
    // order, at most limit.
    QList<PostalEntry> searchAddress(const QString &text, int limit = 1000) const;
    // A postal code typed as text: by code when it is made of digits, else by address.
    QList<PostalEntry> search(const QString &text, int limit = 1000) const;

private:
    struct Entry
    {
        std::uint32_t code;     // the digits as a number; a five-digit code times 100
        std::uint32_t city;     // index into m_cities
        std::uint32_t address;  // offset of prefecture + city + town in m_addresses
        std::uint32_t townSize; // bytes of the town at the end of that address
        bool block;             // a five-digit code
    };
    struct City
    {
        QString prefecture;
        QString name;
        std::uint32_t bytes; // UTF-8 bytes of prefecture + city
    };
    PostalEntry entry(const Entry &e) const;

    std::vector<City> m_cities;
    std::vector<Entry> m_entries;
    QByteArray m_addresses; // every entry's address in UTF-8, each followed by LF
};

// One code of the source list.
struct PostalRow
{
    QString code; // seven digits, or five for a whole building
    QString prefecture;
    QString city;
    QString town;
};

// A postal-code file for the rows (sorted, repeated rows left out).
QByteArray BuildPostalCodeFile(QList<PostalRow> rows);

// Japan Post's KEN_ALL.CSV (CP932, 15 columns: local government code, old code, postal code, three kana
// columns, prefecture, city, town, six flags). A town written over several lines (an open bracket closed on
// a later line) is joined; the bracketed part (building floors, block ranges) is left out; "以下に掲載が
// ない場合" and "…の次に番地がくる場合" stand for the whole city and give an empty town. False with
// *error when the text is not such a list.
bool ParseKenAll(const QByteArray &bytes, QList<PostalRow> *rows, QString *error = nullptr);

// The postal-code file that is used: the updated one in the per-user folder (appDataDir +
// "/postal-codes.dat") when it exists, else the one shipped in share/pelmo beside the program (or in the
// program folder).
QString UserPostalCodePath(const QString &appDataDir);
QString ShippedPostalCodePath(const QString &programFolder);
QString PostalCodePath(const QString &appDataDir, const QString &programFolder);
