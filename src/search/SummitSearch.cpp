/*
 * Filters a comma-separated list file by the conditions in SearchSettings and builds the texts
 * that show the outcome. The SetBand, SetClass and SetText calls come before a scan, and each
 * switches on the filter it fills. A scan then splits every line it visits, drops it at the first
 * filter it fails, and appends a survivor to hits and listLines together, so one index serves
 * both. The item lists at the end supply texts that SetBand and SetClass can parse.
 */
#include "search/SummitSearch.h"

#include "geo/TextFile.h"

namespace tnb {

namespace {
const QChar kIdeoSpace(0x3000);

// Gives exactly width UTF-16 units: short text is padded on the right, long text is cut. Japanese
// columns line up because their pad is as wide as their characters.
QString PadCut(const QString& text, int width, QChar pad) {
  QString s = text;
  if (s.size() < width) s += QString(width - s.size(), pad);
  return s.left(width);
}
}  // namespace

// Traced on "a,,b": "a" is taken, the rest ",b" has its comma at 0 and gives "0", then "b" is the
// last field. Filling up to nine lets the scans index f[2], f[3] and f[6] without a bounds check.
QStringList SplitSearchLine(const QString& line) {
  // Walks the line once (a line of a million commas must not copy its rest per comma).
  QStringList fields;
  QStringView rest(line);
  qsizetype at;
  while ((at = rest.indexOf(QLatin1Char(','))) >= 0) {
    fields << (at == 0 ? QStringLiteral("0") : WithoutControlCharacters(rest.first(at).trimmed().toString()));
    // Trimming here puts the next comma at 0 when a later field holds only spaces, so that field
    // also becomes "0".
    rest = rest.sliced(at + 1).trimmed();
  }
  fields << (rest.isEmpty() ? QStringLiteral("0") : WithoutControlCharacters(rest.toString()));
  while (fields.size() < 9) fields << QString();
  return fields;
}

QString ToKatakana(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    // The two kana blocks run in the same order 0x60 apart: あ U+3042 becomes ア U+30A2. The two
    // single codes are the iteration marks; other characters pass unchanged.
    if ((u >= 0x3041 && u <= 0x3096) || u == 0x309D || u == 0x309E) c = QChar(static_cast<char16_t>(u + 0x60));
  }
  return out.trimmed();
}

void SearchSettings::SetBand(const QString& item) {
  bandOn = true;
  bandText = item;
  // "2900m - 2999m" gives lower 2900 and upper 3000; "3000m以上" gives 3000 and 4000.
  lower = item.left(item.indexOf(QLatin1Char('m'))).trimmed().toFloat();
  upper = lower >= 3000 ? 4000.0f : lower + 100.0f;
}

void SearchSettings::SetClass(const QString& item) {
  classOn = true;
  // The limit is the highest class number still accepted, so 2 keeps classes 1 and 2. "1003" needs
  // its own test because "1003 山以上" does not contain "100名".
  classLimit = item.contains(QStringLiteral("100名"))   ? 1
               : item.contains(QStringLiteral("200名")) ? 2
               : item.contains(QStringLiteral("300名")) ? 3
               : item.contains(QStringLiteral("1003"))  ? 4
                                                        : 0;
  classText = item + QStringLiteral("以上");
}

void SearchSettings::SetText(const QString& typed) {
  textOn = true;
  text = typed;
  // Both spellings are kept, so TextMatches can find the text as typed or in katakana.
  kanaText = ToKatakana(typed);
}

QString SummitClassName(int summitClass) {
  switch (summitClass) {
    case 1: return QStringLiteral("100名山");
    case 2: return QStringLiteral("200名山");
    case 3: return QStringLiteral("300名山");
    case 4: return QStringLiteral("1003山");
    default: return QString();
  }
}

QString SummitListLine(const QStringList& f) {
  // Right-aligns the elevation in six characters: "776" becomes "  776m" and "3776" becomes "
  // 3776m".
  const QString elevation = (QStringLiteral("    ") + f.value(3) + QStringLiteral("m")).right(6);
  return PadCut(f.value(0), 10, kIdeoSpace) + PadCut(f.value(1), 15, kIdeoSpace) +
         PadCut(elevation, 10, QLatin1Char(' ')) + PadCut(f.value(2), 6, kIdeoSpace) +
         SummitClassName(f.value(6).toInt());
}

QString MunicipalityListLine(const QStringList& f) {
  return PadCut(f.value(0), 10, kIdeoSpace) + PadCut(f.value(1), 15, kIdeoSpace) + PadCut(f.value(2), 6, kIdeoSpace);
}

QString SummitConditionText(const SearchSettings& s) {
  QString t = QStringLiteral("   （検索条件：　");
  if (s.bandOn) t += QStringLiteral("標高= ") + s.bandText;
  if (s.prefectureOn) t += QStringLiteral("   /府県= ") + s.prefecture;
  if (s.textOn) t += QStringLiteral("   /文字= ") + s.text;
  if (s.classOn) t += QStringLiteral("  / ") + s.classText;
  return t + QStringLiteral(" )");
}

namespace {
// Searches the first two fields as one joined string. The isEmpty tests matter because contains()
// is true for an empty string, which would let every line through.
bool TextMatches(const SearchSettings& s, const QStringList& f) {
  const QString hay = f.value(0) + f.value(1);
  return (!s.text.isEmpty() && hay.contains(s.text, Qt::CaseSensitive)) ||
         (!s.kanaText.isEmpty() && hay.contains(s.kanaText, Qt::CaseSensitive));
}
}  // namespace

// Numbers are parsed only when their filter is on and the line has passed the earlier filters, so
// a bad elevation in a line already dropped raises no error. After an error the hits found so far
// stay, and countText counts them.
SearchResult ScanSummits(const QString& listPath, const SearchSettings& s) {
  SearchResult r;
  bool ok = false;
  const QStringList lines = ReadTextLines(listPath, &ok);
  for (const QString& line : lines) {
    if (!ok) break;
    const QStringList f = SplitSearchLine(line);
    if (s.classOn) {
      // Above every limit SetClass can set, so a line with an empty class field is dropped.
      int cls = 10000;
      if (!f[6].isEmpty()) {
        bool num = false;
        cls = f[6].toInt(&num);
        if (!num) {
          r.error = QStringLiteral("'%1' は有効な整数ではありません").arg(f[6]);
          break;
        }
      }
      if (cls > s.classLimit) continue;
    }
    if (s.textOn && !TextMatches(s, f)) continue;
    if (s.bandOn) {
      if (f[3].isEmpty()) continue;  // no elevation: not in any band
      bool num = false;
      const float e = f[3].toFloat(&num);
      if (!num) {
        r.error = QStringLiteral("'%1' は有効な浮動小数点値ではありません").arg(f[3]);
        break;
      }
      // Both ends are inclusive. The negated form also drops NaN, for which every comparison is
      // false.
      if (!(s.lower <= e && e <= s.upper)) continue;
    }
    if (s.prefectureOn && f[2] != s.prefecture) continue;
    r.hits << line;
    r.listLines << SummitListLine(f);
  }
  r.countText = r.hits.isEmpty() ? QStringLiteral("条件に合致するデータはありませんでした。")
                                 : QString::number(r.hits.size()) + QStringLiteral(" 個の山が検出されました。");
  r.conditionText = SummitConditionText(s);
  return r;
}

// Applies only the text and prefecture filters. It parses no numbers, so error stays empty, and
// conditionText is left empty too.
SearchResult ScanMunicipalities(const QString& listPath, const SearchSettings& s) {
  SearchResult r;
  bool ok = false;
  const QStringList lines = ReadTextLines(listPath, &ok);
  if (ok) {
    for (const QString& line : lines) {
      const QStringList f = SplitSearchLine(line);
      if (s.textOn && !TextMatches(s, f)) continue;
      if (s.prefectureOn && f[2] != s.prefecture) continue;
      r.hits << line;
      r.listLines << MunicipalityListLine(f);
    }
  }
  r.countText = r.hits.isEmpty() ? QStringLiteral("条件に合致するデータはありませんでした。")
                                 : QString::number(r.hits.size()) + QStringLiteral(" の市町村が検出されました。");
  return r;
}

// Relies on the padding of PadCut: "富士山" filled to ten characters comes back as "富士山" plus one
// ideographic space.
QString SelectedItemText(const QString& listLine) {
  const int at = listLine.indexOf(kIdeoSpace);
  return at < 0 ? QString() : listLine.left(at + 1);
}

QStringList ElevationBandItems() {
  QStringList items{QStringLiteral("3000m以上")};
  // SetBand reads the digits before the first "m", so each item must keep its lower bound there.
  for (int a = 2900; a >= 0; a -= 100) items << QStringLiteral("%1m - %2m").arg(a).arg(a + 99);
  return items;
}

QStringList PrefectureItems() {
  // The scans compare these names with the third field for exact equality, so the spelling must
  // match the list files.
  return QString::fromUtf8(
             "北海道,青森県,岩手県,宮城県,秋田県,山形県,福島県,茨城県,栃木県,群馬県,埼玉県,千葉県,東京都,"
             "神奈川県,新潟県,富山県,石川県,福井県,山梨県,長野県,岐阜県,静岡県,愛知県,三重県,滋賀県,京都府,"
             "大阪府,兵庫県,奈良県,和歌山県,鳥取県,島根県,岡山県,広島県,山口県,徳島県,香川県,愛媛県,高知県,"
             "福岡県,佐賀県,長崎県,熊本県,大分県,宮崎県,鹿児島県,沖縄県")
      .split(QLatin1Char(','));
}

QStringList ClassItems() {
  return {QStringLiteral("100名山"), QStringLiteral("200名山"), QStringLiteral("300名山"), QStringLiteral("1003 山以上")};
}

}  // namespace tnb
