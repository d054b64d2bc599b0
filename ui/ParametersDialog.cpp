#include "ParametersDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

#include "Numbers.h"

namespace gascalc::ui {
namespace {

// Longer than any number a user means; the file's lines have room for it.
constexpr int kFieldLength = 32;

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString ValueOf(const CalculationSettings& settings, std::string_view key) {
  const auto value = settings.Value(key);
  return value ? FromUtf8(*value) : QString();
}

// A number as the dialog shows a constant: a decimal comma, no trailing zeros.
QString Shown(double value) {
  QString text = QString::fromStdString(FormatFixed(value, 6));
  while (text.endsWith('0')) text.chop(1);
  if (text.endsWith(',')) text.chop(1);
  return text;
}

QString Tidied(const QString& text) {
  return text.trimmed().replace('.', ',');
}

}  // namespace

CalculationParameters CalculationParameters::Of(const CalculationSettings& settings) {
  return {.method = settings.Method(),
          .density = ValueOf(settings, kDensityKey),
          .viscosity = ValueOf(settings, kViscosityKey),
          .required = ValueOf(settings, kRequiredKey),
          .allowedLoss = ValueOf(settings, kAllowedLossKey)};
}

void CalculationParameters::ApplyTo(CalculationSettings& settings) const {
  settings.SetMethod(method);
  const auto apply = [&](std::string_view key, const QString& text) {
    if (text.isEmpty()) {
      settings.Remove(key);
    } else {
      settings.Set(key, text.toStdString());
    }
  };
  apply(kDensityKey, density);
  apply(kViscosityKey, viscosity);
  apply(kRequiredKey, required);
  apply(kAllowedLossKey, allowedLoss);
}

CalculationParameters CalculationParameters::Normalised() const {
  CalculationParameters tidy = *this;
  for (QString* text : {&tidy.density, &tidy.viscosity, &tidy.required, &tidy.allowedLoss}) {
    *text = Tidied(*text);
  }
  return tidy;
}

std::optional<QString> CalculationParameters::Problem() const {
  const CalculationParameters tidy = Normalised();
  const struct {
    const QString& text;
    const char* field;
  } fields[] = {
      {tidy.density, "Плотность газа"},
      {tidy.viscosity, "Вязкость газа"},
      {tidy.required, "Требуемое давление"},
      {tidy.allowedLoss, "Допустимые потери давления"},
  };
  for (const auto& field : fields) {
    if (field.text.isEmpty()) continue;
    const auto value = ReadNumber(field.text.toStdString());
    if (value && std::isfinite(*value) && *value > 0) continue;
    return QString(
               "%1: введите число больше нуля (дробную часть — после запятой) или оставьте поле "
               "пустым.")
        .arg(field.field);
  }
  return std::nullopt;
}

ParametersDialog::ParametersDialog(const CalculationParameters& current, NetworkCategory category,
                                   QWidget* parent)
    : QDialog(parent), gasTexts_(current) {
  setWindowTitle("Параметры расчета");
  auto* form = new QFormLayout;
  method_ = new QComboBox(this);
  for (const CalcMethod each : {CalcMethod::Program, CalcMethod::Refined}) {
    method_->addItem(FromUtf8(MethodName(each)), static_cast<int>(each));
  }
  form->addRow("Методика расчета:", method_);

  const GasProperties defaults;
  const auto edit = [&](const QString& placeholder) {
    auto* line = new QLineEdit(this);
    line->setMaxLength(kFieldLength);
    line->setPlaceholderText(placeholder);
    return line;
  };
  density_ = edit(Shown(defaults.density));
  density_->setText(current.density);
  viscosity_ = edit(Shown(defaults.viscosity));
  viscosity_->setText(current.viscosity);
  form->addRow("Плотность газа при нормальных условиях ρ₀, кг/м³:", density_);
  form->addRow("Кинематическая вязкость газа ν, 10⁻⁶ м²/с:", viscosity_);

  auto* checkTitle = new QLabel("<b>Проверка давления в тупиковых узлах</b>", this);
  form->addRow(checkTitle);
  const QString unit = FromUtf8(PressureUnit(category));
  required_ = edit("не задано");
  required_->setText(current.required);
  form->addRow(category == NetworkCategory::None
                   ? QString("Требуемое давление в тупиковых узлах, не менее:")
                   : "Требуемое давление в тупиковых узлах, не менее, " + unit + ":",
               required_);
  allowedLoss_ = edit("не задано");
  allowedLoss_->setText(current.allowedLoss);
  // Only a low-pressure network is checked by the loss from its tie-in.
  if (category == NetworkCategory::Low) {
    form->addRow("Допустимые потери давления от точки врезки, Па:", allowedLoss_);
  } else {
    allowedLoss_->hide();
  }
  QString note =
      "Пустое поле — значение не задано: для свойства газа принимается значение по умолчанию "
      "(показано серым), требование к давлению не проверяется.";
  if (category == NetworkCategory::None) {
    required_->setEnabled(false);
    note +=
        " Требуемое давление задается после выбора системы газораспределения: от нее "
        "зависит единица давления.";
  }
  auto* noteLabel = new QLabel(note, this);
  noteLabel->setWordWrap(true);

  problem_ = new QLabel(this);
  problem_->setWordWrap(true);
  problem_->setStyleSheet("color: #b00000");
  problem_->hide();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &ParametersDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &ParametersDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(noteLabel);
  layout->addWidget(problem_);
  layout->addWidget(buttons);

  method_->setCurrentIndex(method_->findData(static_cast<int>(current.method)));
  MethodChosen();
  connect(method_, &QComboBox::currentIndexChanged, this, [this] { MethodChosen(); });
}

// The program's method takes a gas of its own: it is shown in the gas's
// fields, and what was typed there comes back with the refined method.
void ParametersDialog::MethodChosen() {
  const auto method = static_cast<CalcMethod>(method_->currentData().toInt());
  const auto& fixedGas = ConstantsOf(method).fixedGas;
  const bool own = !fixedGas;
  if (!own && density_->isEnabled()) {
    gasTexts_.density = density_->text();
    gasTexts_.viscosity = viscosity_->text();
  }
  density_->setEnabled(own);
  viscosity_->setEnabled(own);
  density_->setText(own ? gasTexts_.density : Shown(fixedGas->density));
  viscosity_->setText(own ? gasTexts_.viscosity : Shown(fixedGas->viscosity));
}

CalculationParameters ParametersDialog::Parameters() const {
  CalculationParameters parameters;
  parameters.method = static_cast<CalcMethod>(method_->currentData().toInt());
  const bool own = density_->isEnabled();
  parameters.density = own ? density_->text() : gasTexts_.density;
  parameters.viscosity = own ? viscosity_->text() : gasTexts_.viscosity;
  parameters.required = required_->text();
  parameters.allowedLoss = allowedLoss_->text();
  return parameters.Normalised();
}

void ParametersDialog::accept() {
  if (const auto problem = Parameters().Problem()) {
    problem_->setText(*problem);
    problem_->show();
    return;
  }
  QDialog::accept();
}

}  // namespace gascalc::ui
