#include "Texts.h"

#include <QColor>
#include <QStringList>
#include <QTextBoundaryFinder>

#include "CalcTypes.h"
#include "CalculationFigures.h"
#include "Methods.h"
#include "Numbers.h"
#include "PipeCatalogue.h"
#include "PressureCheck.h"
#include "Report.h"
#include "SegmentConstants.h"
#include "Style.h"
#include "TieInPressure.h"
#include "Version.h"
#include "VisibleText.h"

#include <charconv>
#include <cmath>

namespace gascalc::document {
namespace {

// In place of a sum beyond the largest number a double holds (about
// 1,8·10³⁰⁸): short enough for the narrowest column.
const QString kOverflow = QString::fromUtf8("> 10³⁰⁸");

// A name as HTML, every space kept.
QString NameHtml(const QString& name) {
  return "<span style=\"white-space:pre-wrap\">" + name.toHtmlEscaped() + "</span>";
}

bool QuadraticLaw(const PassSettings& settings) {
  return settings.params.Law == PressureLaw::Quadratic;
}

// Said beside the tie-in pressure where the file's tie-in line disagrees
// with row 1, which the calculation starts from.
QString TieInNoteHtml(const DtxtHeader& header, const CalcTable& table) {
  if (!TieInDisagrees(header, table)) return {};
  return " (давление в точке врезки указано как " + Html(header.TieInWithUnit()) +
         ", но расчет выполнен от давления в начале участка 1)";
}

QString MarkStyle() {
  return "background-color:" + kMarkColour.name() + "; font-weight:bold";
}

QString MarkSpan(const QString& text) {
  return "<span style=\"" + MarkStyle() + "\">" + text + "</span>";
}

}  // namespace

QString FromUtf8(std::string_view text) {
  const std::string shown = VisibleWholeText(text);
  return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

QString Html(std::string_view text) {
  return FromUtf8(text).toHtmlEscaped();
}

QString CellText(std::string_view text) {
  return FromUtf8(WithoutBlank(text));
}

QString TitleHtml(const QString& shownName) {
  return "<h2 align=\"center\">" + kDocumentTitle + NameHtml(shownName) + "</h2>";
}

std::vector<qsizetype> CutPlaces(const QString& text) {
  std::vector<qsizetype> places;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
    places.push_back(at);
  }
  return places;
}

QString Constant(double value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return QString::fromLatin1(buffer, result.ptr - buffer).replace('.', ',');
}

QString Amount(double value) {
  if (!std::isfinite(value)) return kOverflow;
  QString text = QString::fromStdString(FormatFixed(value, 2));
  if (text.endsWith(",00"))
    text.chop(3);
  else if (text.endsWith('0'))
    text.chop(1);
  return text;
}

QString RequiredText(double value, PressureLaw law) {
  const bool quadratic = law == PressureLaw::Quadratic;
  // The most either method's texts carry: 4 decimals of MPa, 2 of Pa.
  QString text = QString::fromStdString(FormatFixed(value, quadratic ? 4 : 2));
  const int least = quadratic ? 2 : 0;
  while (text.section(',', 1).size() > least && text.endsWith('0')) text.chop(1);
  if (text.endsWith(',')) text.chop(1);
  return text;
}

QString PressureHeader(const char* symbol, NetworkCategory category) {
  const std::string_view unit = PressureUnit(category);
  return unit.empty() ? QString(symbol) : QString(symbol) + ", " + FromUtf8(unit);
}

QString H3(const char* title) {
  return QString("<h3>") + title + "</h3>";
}

namespace {

// The calculation's own data: its object and date where they are given, and
// the source data as the engineer listed them, line by line.
QString DocumentDataHtml(const CalculationSettings& settings) {
  QString html;
  const std::string object = settings.Text(kObjectKey);
  const std::string date = settings.Text(kDateKey);
  if (!object.empty()) html += "Объект: " + Html(object) + "<br>";
  if (!date.empty()) html += "Дата расчета: " + Html(date) + "<br>";
  if (!html.isEmpty()) html = "<p>" + html.chopped(4) + "</p>";
  const std::string source = settings.Text(kSourceKey);
  if (source.find_first_not_of(" \t\r\n") == std::string::npos) return html;
  html += "<p><b>Исходные данные для расчета:</b>";
  std::string_view rest = source;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    html += "<br>" + Html(line);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return html + "</p>";
}

}  // namespace

QString IntroHtml(const ReportHeader& header, const CalcTable& table, const QString& titleName) {
  const NetworkCategory category = header.calculation.Category();
  const PassSettings settings = header.Settings();
  const QString name = FromUtf8(header.calculation.name);
  const QString categoryText = category == NetworkCategory::None
                                   ? QString("не выбрана")
                                   : FromUtf8(CategoryItemText(category));
  const QString wholeName =
      titleName == name ? QString() : "<p>Название расчета полностью: " + NameHtml(name) + "</p>";
  const QString law = QuadraticLaw(settings)
                          ? "квадратичный (высокое и среднее давление, давления в МПа)"
                          : "линейный (низкое давление, давления в Па)";
  QString html = TitleHtml(titleName) + wholeName + H3("Исходные данные и методика расчета");
  html +=
      "<p>Система газораспределения: <b>" + categoryText.toHtmlEscaped() + "</b><br>" +
      "Давление газа в точке врезки: <b>" + Html(TieInInForceWithUnit(header.calculation, table)) +
      "</b>" + TieInNoteHtml(header.calculation, table) + "<br>" + "Закон падения давления: <b>" +
      law + "</b><br>" + "Расчет с учетом степени шума: <b>" + (header.noise ? "да" : "нет") +
      "</b><br>" + "Методика: <b>" + Html(MethodName(settings.method)) + "</b><br>" +
      "Дата печати: " + header.printed.toString("dd.MM.yyyy") + "<br>" +
      "Расчет по методике СП 42-101-2003; программа «Гидравлический расчет» " + kVersion + "</p>";
  html += DocumentDataHtml(header.settings);

  // The formulas with the constants the calculation uses: those of its method,
  // and the gas the method takes.
  const MethodConstants& method = ConstantsOf(settings.method);
  const bool refined = settings.method == CalcMethod::Refined;
  const GasProperties gas = method.fixedGas.value_or(settings.gas);
  const QString v = Constant(gas.viscosity);
  html += "<p><b>Число Рейнольдса:</b> Re = " +
          (refined ? QString("1/(9π)") : Constant(method.reynoldsCoefficient)) +
          "·Q / (ν·d), где "
          "Q — расход газа, м³/ч; d — внутренний диаметр, см; ν = " +
          v + "·10<sup>−6</sup> м²/с — кинематическая вязкость газа.</p>";
  html +=
      "<p><b>Коэффициент гидравлического трения λ</b> по режиму движения газа:<br>"
      "ламинарный, Re ≤ 2000: λ = " +
      Constant(kLaminarCoefficient) +
      " / Re;<br>"
      "критический, 2000 &lt; Re ≤ 4000: λ = " +
      Constant(kCriticalCoefficient) + "·Re<sup>" + Constant(kCriticalExponent) +
      "</sup>;<br>"
      "турбулентный, Re &gt; 4000, гидравлически гладкая стенка (Re·n/d &lt; " +
      Constant(kRoughnessThreshold) + "): λ = " + Constant(kSmoothCoefficient) + " / Re<sup>" +
      Constant(kSmoothExponent) + "</sup> при Re ≤ 100000, λ = 1 / (" +
      Constant(kSmoothLogCoefficient) + "·lg Re − " + Constant(kSmoothLogOffset) +
      ")<sup>2</sup> при Re &gt; 100000;<br>"
      "турбулентный, шероховатая стенка (Re·n/d &gt; " +
      Constant(kRoughnessThreshold) + "): λ = " + Constant(kRoughCoefficient) + "·(n/d + " +
      Constant(kRoughReynoldsTerm) + "/Re)<sup>" + Constant(kRoughExponent) +
      "</sup>, где n — эквивалентная абсолютная "
      "шероховатость стенки, см.</p>";
  html +=
      "<p><b>Падение давления на участке</b> с надбавкой 10 % на местные сопротивления "
      "(ρ = " +
      Constant(gas.density) +
      " кг/м³ — плотность газа, l — длина участка, м):<br>"
      "низкое давление, линейный закон: Рн − Рк = 626,1·1,1·λ·Q²·ρ·l/d<sup>5</sup> = " +
      Constant(kLinearCoefficient) +
      "·λ·Q²·ρ·l/d<sup>5</sup>, Па;<br>"
      "высокое и среднее давление, квадратичный закон: Рн² − Рк² = "
      "1,2687·10<sup>−4</sup>·1,1·λ·Q²·ρ·l/d<sup>5</sup> = " +
      Constant(kQuadraticCoefficient * 1e4) +
      "·10<sup>−4</sup>·λ·Q²·ρ·l/d<sup>5</sup>, "
      "МПа², где Рн и Рк — абсолютные давления (избыточное давление + " +
      Constant(method.quadraticAtmospheric) + " МПа).</p>";
  html += "<p><b>Скорость газа:</b> v = Q·" + Constant(kVelocityScale) + " / (" +
          Constant(kVelocityFactor) + "·π·d²), м/с, " +
          (refined ? QString("π точное") : "π = " + Constant(method.velocityPi)) + ", d в см.</p>";
  // What sets the method apart, said in words.
  if (refined) {
    html +=
        "<p><b>Уточненная методика:</b> давление в начале участка — неокругленное давление в "
        "конце предыдущего участка; результаты — в МПа с 4 знаками после запятой (в Па — с 1); "
        "проверка по шуму — по скорости при рабочем давлении v = v<sub>0</sub>·" +
        Constant(kStandardAtmosphere) +
        " / Рк<sub>абс</sub>; стальные трубы — по внутреннему диаметру трубы, которую "
        "обозначает условный проход (наружный диаметр − 2·толщина стенки, ГОСТ 3262-75 и "
        "ГОСТ 10704-91).</p>";
  } else {
    html +=
        "<p><b>Упрощения методики программы:</b> давление в начале участка берется из "
        "результата предыдущего участка, округленного до 0,01 МПа (Па); ν = " +
        v +
        "·10<sup>−6</sup> м²/с; проверка по шуму — по скорости газа при нормальных "
        "условиях; стальные трубы — по условному проходу.</p>";
  }

  html +=
      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr><th>Материал трубы</th>"
      "<th>Шероховатость n, см</th></tr>";
  for (const std::string_view material : MaterialNames) {
    html += "<tr><td>" + Html(material) + "</td><td>" + Constant(Roughness(material).value) +
            "</td></tr>";
  }
  html += "<tr><td>другой (не из списка)</td><td>0 (гладкая труба)</td></tr></table><br>";
  html +=
      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr><th>Система "
      "газораспределения</th><th>Допустимая скорость газа по шуму, м/с</th></tr>";
  for (const NetworkCategory each :
       {NetworkCategory::High, NetworkCategory::Medium, NetworkCategory::Low}) {
    html += "<tr><td>" + Html(CategoryItemText(each)) + "</td><td>" + Constant(*NoiseLimit(each)) +
            "</td></tr>";
  }
  html += "</table>";
  if (refined) {
    html +=
        "<p>Стальные трубы по условному проходу Dy (графа «Dy,мм» расчетной таблицы):</p>"
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr><th>Dy, мм</th>"
        "<th>Наружный диаметр × толщина стенки, мм</th><th>Внутренний диаметр, мм</th>"
        "<th>Стандарт</th></tr>";
    for (const SteelPipe& pipe : SteelPipes) {
      html += "<tr><td>" + QString::number(pipe.nominal) + "</td><td>" + Amount(pipe.outer) + "×" +
              QString::fromStdString(FormatFixed(pipe.wall, 1)) + "</td><td>" +
              QString::fromStdString(FormatFixed(InnerDiameter(pipe), 1)) + "</td><td>" +
              Html(pipe.standard) + "</td></tr>";
    }
    html +=
        "</table><p>Стальные участки, условного прохода которых нет в таблице, рассчитываются "
        "по условному проходу и отмечаются.</p>";
  }
  return html;
}

QString LegendHtml(const PassSettings& settings, bool unknownMaterials) {
  QString legend =
      "<p>Обозначения: " + MarkSpan("шум") +
      " — скорость газа на участке выше допустимой по шуму; " + MarkSpan("нет давления") +
      " — давление в конце участка не получено (газа не хватает); " + MarkSpan("не рассч.") +
      " — не рассчитано: выше по сети участок «шум», давление за ним не "
      "рассчитывается; ";
  if (const auto limit = NoiseLimit(settings.category)) {
    legend += MarkSpan("v &gt; " + Constant(*limit) + " м/с") +
              " — скорость выше допустимой по шуму, когда расчет шума не включен; ";
  }
  if (ConstantsOf(settings.method).noiseAtWorkingPressure) {
    legend +=
        "v раб. — скорость газа при давлении в конце участка (в начале, если газ до конца не "
        "доходит), по ней ведется проверка по шуму; ";
  }
  legend += "пустая ячейка — значение не введено или не рассчитано.";
  if (unknownMaterials) {
    legend += "<br>" + MarkSpan("материал") +
              " — материал не из списка программы: участок рассчитан как гладкая труба "
              "(шероховатость 0).";
  }
  return legend + "</p>";
}

QString DeadEndIntroHtml(const PressureRequirement& requirement, const PassSettings& settings) {
  QString html = H3("Тупиковые узлы") +
                 "<p>Маршрут к каждому тупиковому узлу ведется от точки врезки; маршрут, который "
                 "начинается в другом узле, отмечен.";
  const PressureLaw law = settings.params.Law;
  const QString unit = FromUtf8(PressureUnit(settings.category));
  if (requirement.least) {
    html += " Требуемое давление в тупиковых узлах — не менее " +
            RequiredText(*requirement.least, law) + " " + unit + ".";
  }
  if (requirement.allowedLoss) {
    html += " Допустимые потери давления от точки врезки до тупикового узла — " +
            RequiredText(*requirement.allowedLoss, law) + " " + unit +
            "; требуемое давление в узле — давление в начале маршрута за их вычетом.";
  }
  if (requirement.least && requirement.allowedLoss) {
    html += " Из двух требований в каждом узле действует большее требуемое давление.";
  }
  if (requirement.Any()) {
    html += " Запас — давление в конце за вычетом требуемого.";
  }
  return html + "</p>";
}

QString ConclusionHtml(const PressureVerdict& verdict, const CalculationFigures& figures) {
  return "<p><b>Вывод:</b> " + Html(VerdictText(verdict, figures)) + "</p>";
}

QString SchemeCaptionHtml(int part, int parts, int row, int rows, int column, int columns,
                          bool folded) {
  QString html =
      H3(part == 1 ? "Расчетная схема газопровода" : "Расчетная схема газопровода (продолжение)");
  if (parts > 1 && folded) {
    html += QString(
                "<p>Часть %1 из %2. Линия, оборванная у буквы, продолжается у той же буквы ниже "
                "или на следующих листах; части, разрезанные поперек линий, соединены по линиям "
                "обрыва с надписью «см. лист N».</p>")
                .arg(part)
                .arg(parts);
  } else if (parts > 1) {
    html += QString(
                "<p>Часть %1 из %2 (ряд %3 из %4, колонка %5 из %6); части соединены по линиям "
                "обрыва с надписью «см. лист N».</p>")
                .arg(part)
                .arg(parts)
                .arg(row)
                .arg(rows)
                .arg(column)
                .arg(columns);
  }
  return html;
}

QString SchemeNoteHtml(int segments) {
  const QString tooLarge =
      "<p>Участков в сети: %1 — схема такого размера на листах не читается. Схема "
      "сохраняется в DXF для программ САПР: кнопкой «Сохранить схему в DXF…» в окне печати "
      "или командой gascalc-batch --dxf СХЕМА.dxf РАСЧЕТ.dtxt.</p>";
  const QString note = segments == 0 ? QString("<p>Участков нет.</p>") : tooLarge.arg(segments);
  return H3("Расчетная схема") + note;
}

}  // namespace gascalc::document
