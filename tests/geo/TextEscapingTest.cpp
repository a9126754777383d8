// The escaping of outside text for scripts, HTML, XML and CSV: hostile names stay inert and read
// back whole.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QXmlStreamReader>

#include "geo/TextEscaping.h"
#include "support/HostileText.h"

namespace tnb {
namespace {

// Checks the escaping functions in two ways: against exact expected strings, and by handing
// escaped names to a reader of the target language and comparing what comes back. Script strings
// go through node, XML through QXmlStreamReader and CSV through the small ReadCsvRecord below.
// Script and CSV text must return unchanged, while XML loses the characters it cannot represent
// and has its line breaks normalised.
TEST(TextEscaping, EachLanguageEscapesWhatWouldEndOrChangeIt) {
  EXPECT_EQ(JsStringText("a'b\"c\\d</script>\n"), "a\\'b\\\"c\\\\d\\x3C/script\\x3E\\n");
  // U+2028 is a line terminator in JavaScript although it looks like an ordinary character, so it
  // is escaped too.
  EXPECT_EQ(JsStringText(QStringLiteral("nul") + QChar(0) + "\t" + QChar(0x2028)), "nul\\x00\\x09\\u2028");
  EXPECT_EQ(HtmlText("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
  // XML 1.0 cannot hold NUL, ESC, U+FFFE or half a surrogate pair, even as a character reference,
  // so they are dropped; the tab is allowed and stays.
  EXPECT_EQ(XmlText(QStringLiteral("A&B<") + QChar(0) + QChar(0x1B) + "\t" + QChar(0xFFFE) + QChar(0xD800) + "'"),
            "A&amp;B&lt;\t&#39;");
  EXPECT_EQ(XmlText(QStringLiteral("🗻")), QStringLiteral("🗻"));  // a whole surrogate pair stays
  EXPECT_EQ(CsvField("plain name"), "plain name");
  EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
  EXPECT_EQ(CsvField("say \"hi\"\r\n"), "\"say \"\"hi\"\"\r\n\"");
}

TEST(TextEscaping, HostileNamesInScriptStringsPassNodeAndReadBackWhole) {
  if (!test::HaveNode()) GTEST_SKIP() << "node is not installed";
  QByteArray script = "const names = [];\n";
  for (const QString& name : test::HostileNames()) {
    const QString escaped = JsStringText(name);
    EXPECT_FALSE(escaped.contains(QLatin1Char('<'))) << "a page's script block could be ended or changed";
    // The same escaped text goes into a single-quoted and a double-quoted string, since it must
    // hold in both. Name i therefore comes back at 2i and 2i + 1.
    script += ("names.push('" + escaped + "'); names.push(\"" + escaped + "\");\n").toUtf8();
  }
  script += "process.stdout.write(JSON.stringify(names));\n";
  int status = 0;
  const QByteArray out = test::RunNode(script, QString(), &status);
  // A name that broke out of its string would most likely show here first, as a syntax error from
  // node.
  ASSERT_EQ(status, 0) << out.toStdString();
  const QJsonArray back = QJsonDocument::fromJson(out).array();
  ASSERT_EQ(back.size(), 2 * test::HostileNames().size()) << out.left(2000).toStdString();
  for (qsizetype i = 0; i < test::HostileNames().size(); ++i) {
    EXPECT_EQ(back[2 * i].toString(), test::HostileNames()[i]);
    EXPECT_EQ(back[2 * i + 1].toString(), test::HostileNames()[i]);
  }
}

TEST(TextEscaping, HostileNamesInXmlParseAndReadBackWithoutWhatXmlCannotHold) {
  QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><names>");
  // One arg() call fills both %1 places without scanning the inserted text again, so a name
  // containing %1 is not expanded.
  for (const QString& name : test::HostileNames())
    doc += QStringLiteral("<name title=\"%1\">%1</name>").arg(XmlText(name));
  doc += QStringLiteral("</names>");
  QXmlStreamReader xml(doc.toUtf8());
  QStringList texts, titles;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("name")) {
      // The title must be taken first: readElementText() moves the reader on to the end tag.
      titles << xml.attributes().value(QLatin1String("title")).toString();
      texts << xml.readElementText();
    }
  // atEnd() is also true after a parse error, so without this check a broken document would look
  // like a short list.
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  ASSERT_EQ(texts.size(), test::HostileNames().size());
  for (qsizetype i = 0; i < texts.size(); ++i) {
    QString expected = test::HostileNames()[i];
    expected.remove(QChar(0)).remove(QChar(7));
    expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));  // XML reads a CR LF as one line break
    EXPECT_EQ(texts[i], expected) << i;
    // In an attribute every line break and tab reads as a space.
    expected.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
    // A CR LF is already a single line feed here, so it becomes one space, not two.
    EXPECT_EQ(titles[i], expected) << i;
  }
}

// The fields of one CSV record as a spreadsheet reads them: a quoted field runs to its closing
// quote ("" is one quote) and may hold commas and line breaks.
QStringList ReadCsvRecord(const QString& text) {
  // Starting with one empty field keeps last() valid and makes empty text a record of one field.
  QStringList fields{QString()};
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // The doubled quote must be tested before the single one. For the field """" the first quote
    // opens, the next two add one quote, and the fourth closes.
    if (quoted && c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
      fields.last() += c;
      ++i;
    } else if (c == QLatin1Char('"')) {
      quoted = !quoted;
    } else if (!quoted && c == QLatin1Char(',')) {
      fields << QString();
    } else {
      fields.last() += c;
    }
  }
  return fields;
}

TEST(TextEscaping, HostileNamesAsCsvFieldsReadBackWholeInTheirColumn) {
  for (const QString& name : test::HostileNames() + QStringList{"a,b", "\"", "\"\"", ",", ""}) {
    // The plain number in the middle is the guard: a badly quoted first name would swallow it or
    // split into more columns, and the count would no longer be three.
    const QStringList fields = ReadCsvRecord(CsvField(name) + QStringLiteral(",35.5,") + CsvField(name));
    ASSERT_EQ(fields.size(), 3) << name.left(40).toStdString();
    EXPECT_EQ(fields[0], name);
    EXPECT_EQ(fields[1], QStringLiteral("35.5"));
    EXPECT_EQ(fields[2], name);
  }
}

}  // namespace
}  // namespace tnb
