/*
 * Scans XML text tag by tag and edits single attributes inside one tag's text without parsing the
 * rest of the document. XmlTagScanner::next finds the next '<' from its position and ends the tag
 * in one of two ways: declarations, comments, CDATA and doctypes end at their fixed terminator,
 * while start and end tags end at the first unquoted '>'. It records absolute offsets and name
 * views into the scanned buffer. The three attribute functions share findAttribute, which walks
 * the attributes after the element name and returns the span of the named one; XmlEscaped prepares
 * text for such values.
 */
#include "platform/workbook/XmlTags.h"

#include <QString>

namespace workbook {

namespace {

// '=' counts as a name end so that name="v" splits at the name even with no blanks around the
// sign.
bool isNameEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>' || c == '='; }

// The attribute's position: [nameBegin, valueEnd] with the quoted value inside.
struct AttributeSpan {
    qsizetype begin = -1;   // first character of the name (after the blank before it)
    // -1 in every field means the attribute was not found; callers test begin only.
    qsizetype valueBegin = -1;
    qsizetype valueEnd = -1;  // at the closing quote
};

// Starts at 1 to skip '<' and then the element name, and returns the first attribute whose name
// matches byte for byte, prefix included. A missing opening or closing quote ends the search with
// no match. In <c r="A1" t="s"> with name t, r's value is skipped and the span of t covers s.
AttributeSpan findAttribute(QByteArrayView tag, QByteArrayView name) {
    qsizetype i = 1;
    while (i < tag.size() && !isNameEnd(tag[i])) ++i;  // the element name
    while (i < tag.size()) {
        while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\r' || tag[i] == '\n')) ++i;
        // A '/' or '>' after the blanks ends the attribute list, so the end of a self-closing tag
        // stops here too.
        if (i >= tag.size() || tag[i] == '/' || tag[i] == '>') break;
        const qsizetype nameBegin = i;
        while (i < tag.size() && !isNameEnd(tag[i])) ++i;
        const QByteArrayView attrName = tag.sliced(nameBegin, i - nameBegin);
        while (i < tag.size() && tag[i] != '"' && tag[i] != '\'') ++i;
        if (i >= tag.size()) break;
        const char quote = tag[i];
        const qsizetype valueBegin = ++i;
        while (i < tag.size() && tag[i] != quote) ++i;
        if (i >= tag.size()) break;
        // The name is compared only after the whole value has been found, so an unmatched
        // attribute is skipped together with its value.
        if (attrName == name) return {nameBegin, valueBegin, i};
        ++i;
    }
    return {};
}

}  // namespace

// When no '<' remains, it moves pos_ to the end and returns false without touching error_, so
// later calls return false as well. The name views point into xml_ and are valid only while that
// buffer lives. Text between tags is never reported.
bool XmlTagScanner::next(XmlTag* tag) {
    const qsizetype start = xml_.indexOf('<', pos_);
    if (start < 0) {
        pos_ = xml_.size();
        return false;
    }
    // Searches from start+1 so the terminator cannot overlap the '<'. It returns the offset just
    // past the terminator, or -1 with error_ set.
    auto closeAt = [&](QByteArrayView terminator) {
        const qsizetype found = xml_.indexOf(terminator, start + 1);
        if (found < 0) {
            error_ = true;
            return qsizetype(-1);
        }
        return found + terminator.size();
    };
    // type stays Other for the four special constructs, whose names stay empty.
    XmlTag t;
    t.begin = start;
    const QByteArrayView rest = xml_.sliced(start);
    qsizetype end = -1;
    if (rest.startsWith("<?")) end = closeAt("?>");
    else if (rest.startsWith("<!--")) end = closeAt("-->");
    else if (rest.startsWith("<![CDATA[")) end = closeAt("]]>");
    else if (rest.startsWith("<!")) end = closeAt(">");
    else {
        // Quote tracking keeps a '>' inside an attribute value from ending the tag.
        qsizetype i = start + 1;
        char quote = 0;
        for (; i < xml_.size(); ++i) {
            const char c = xml_[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        // An unclosed tag sets error_ and returns false with pos_ left at its old value.
        if (i >= xml_.size()) {
            error_ = true;
            return false;
        }
        end = i + 1;
        const bool closing = xml_[start + 1] == '/';
        qsizetype n = start + (closing ? 2 : 1);
        const qsizetype nameBegin = n;
        while (n < end && !isNameEnd(xml_[n])) ++n;
        t.qualifiedName = xml_.sliced(nameBegin, n - nameBegin);
        const qsizetype colon = t.qualifiedName.indexOf(':');
        t.localName = colon < 0 ? t.qualifiedName : t.qualifiedName.sliced(colon + 1);
        t.prefix = colon < 0 ? QByteArrayView() : t.qualifiedName.first(colon);
        // end-2 is the byte before '>', so both <br/> and <a x="1" /> are Empty. A closing tag is
        // always End.
        t.type = closing ? XmlTag::End : (xml_[end - 2] == '/' ? XmlTag::Empty : XmlTag::Start);
    }
    // Reached when a special construct had no terminator; error_ is already set and pos_ does not
    // move.
    if (end < 0) return false;
    t.end = end;
    // The next call starts after this tag's '>'.
    pos_ = end;
    *tag = t;
    return true;
}

// The value comes back as raw bytes between the quotes, with entities left as they are.
QByteArrayView XmlAttribute(QByteArrayView tagText, QByteArrayView name) {
    const AttributeSpan span = findAttribute(tagText, name);
    if (span.begin < 0) return QByteArrayView();
    return tagText.sliced(span.valueBegin, span.valueEnd - span.valueBegin);
}

// The value is inserted exactly as given, so callers escape it first, for example with XmlEscaped.
// A replaced value keeps the tag's original quote character.
QByteArray WithXmlAttribute(QByteArrayView tagText, QByteArrayView name, QByteArrayView value) {
    const AttributeSpan span = findAttribute(tagText, name);
    QByteArray out;
    if (span.begin >= 0) {
        out.append(tagText.first(span.valueBegin));
        out.append(value);
        out.append(tagText.sliced(span.valueEnd));
        return out;
    }
    // The new attribute goes before "/>" or before the last byte. For example, <row r="1"/> with
    // name s and value 2 gives <row r="1" s="2"/>.
    const qsizetype close = tagText.endsWith("/>") ? tagText.size() - 2 : tagText.size() - 1;
    out.append(tagText.first(close));
    out.append(' ');
    out.append(name);
    out.append("=\"");
    out.append(value);
    out.append('"');
    out.append(tagText.sliced(close));
    return out;
}

QByteArray WithoutXmlAttribute(QByteArrayView tagText, QByteArrayView name) {
    const AttributeSpan span = findAttribute(tagText, name);
    // A tag without the attribute comes back unchanged as a copy.
    if (span.begin < 0) return tagText.toByteArray();
    // Backs over the blanks before the name so that no blank is left behind. For example, <c
    // r="A1" t="s"/> without t gives <c r="A1"/>.
    qsizetype from = span.begin;
    while (from > 0 && (tagText[from - 1] == ' ' || tagText[from - 1] == '\t' || tagText[from - 1] == '\r' ||
                        tagText[from - 1] == '\n'))
        --from;
    QByteArray out;
    out.append(tagText.first(from));
    // valueEnd+1 skips the closing quote.
    out.append(tagText.sliced(span.valueEnd + 1));
    return out;
}

// Escapes <, >, & and " but not the apostrophe, so the result suits content and double-quoted
// values. Tab and newline stay as they are. Carriage return and the other code units below 0x20
// become _xHHHH_ in upper-case hex, so a carriage return gives _x000D_.
QByteArray XmlEscaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '<') out += QLatin1String("&lt;");
        else if (u == '>') out += QLatin1String("&gt;");
        else if (u == '&') out += QLatin1String("&amp;");
        else if (u == '"') out += QLatin1String("&quot;");
        else if (u < 0x20 && u != '\t' && u != '\n') {
            // Control characters cannot stand in XML 1.0; workbooks escape them as _xHHHH_.
            out += QStringLiteral("_x") + QStringLiteral("%1").arg(int(u), 4, 16, QChar(u'0')).toUpper() + u'_';
        }
        else out += c;
    }
    // The escaped text is returned as UTF-8 bytes.
    return out.toUtf8();
}

}  // namespace workbook
