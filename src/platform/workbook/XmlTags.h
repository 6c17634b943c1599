#pragma once
// A byte-exact walk over the tags of an XML part, for rewriting a few elements while every
// other byte stays as it was. Markup characters are ASCII, so UTF-8 text passes untouched.

#include <QByteArray>
#include <QByteArrayView>

namespace workbook {

struct XmlTag {
    enum Type { Start, End, Empty, Other };  // Other: declaration, comment, CDATA, doctype
    Type type = Other;
    qsizetype begin = 0;  // offset of "<"
    qsizetype end = 0;    // offset after ">"
    QByteArrayView qualifiedName;  // "x:row"
    QByteArrayView localName;      // "row"
    QByteArrayView prefix;         // "x" (empty without one)
};

class XmlTagScanner {
public:
    explicit XmlTagScanner(QByteArrayView xml) : xml_(xml) {}
    // The next tag; false at the end. Sets error() on a tag that does not close.
    bool next(XmlTag* tag);
    bool error() const { return error_; }

private:
    QByteArrayView xml_;
    qsizetype pos_ = 0;
    bool error_ = false;
};

// An attribute's raw value from the tag's text, or a null view when it has none.
QByteArrayView XmlAttribute(QByteArrayView tagText, QByteArrayView name);
// The tag's text with the attribute set (replaced or appended before the closing "/>" or ">").
QByteArray WithXmlAttribute(QByteArrayView tagText, QByteArrayView name, QByteArrayView value);
// The tag's text without the attribute.
QByteArray WithoutXmlAttribute(QByteArrayView tagText, QByteArrayView name);
// Text escaped for element content or an attribute value.
QByteArray XmlEscaped(const QString& text);

}  // namespace workbook
