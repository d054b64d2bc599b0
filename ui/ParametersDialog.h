#pragma once

#include <QDialog>
#include <QString>

#include <optional>

#include "CalculationSettings.h"
#include "Categories.h"
#include "Methods.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace gascalc::ui {

// What the "Параметры расчета…" dialog edits: the method, the gas and the
// pressures the dead ends must keep, as the texts the calculation file holds
// (a decimal comma); an empty text is a value not set (the gas's default,
// no requirement).
struct CalculationParameters {
  CalcMethod method = CalcMethod::Program;
  QString density;      // ρ₀, kg/m³
  QString viscosity;    // ν, millionths of m²/s
  QString required;     // the least pressure at every dead end, in the category's unit
  QString allowedLoss;  // low pressure: the loss allowed from the tie-in, Pa

  static CalculationParameters Of(const CalculationSettings& settings);
  // Sets what is given and removes what is empty; keys the dialog does not
  // edit stay as they are.
  void ApplyTo(CalculationSettings& settings) const;
  // Which field holds no number above zero, and what to type there; none
  // when every field is empty or such a number. A full stop counts as the
  // decimal comma.
  std::optional<QString> Problem() const;
  // The texts with a full stop turned into the decimal comma and blanks
  // around them dropped.
  CalculationParameters Normalised() const;

  bool operator==(const CalculationParameters&) const = default;
};

// The dialog itself. The requirement's unit follows the category; without a
// category the requirement cannot be given. The gas is the method's own
// under the program's method and is shown, not edited.
class ParametersDialog : public QDialog {
  Q_OBJECT

 public:
  ParametersDialog(const CalculationParameters& current, NetworkCategory category,
                   QWidget* parent = nullptr);

  // What the fields hold now.
  CalculationParameters Parameters() const;

  // The fields, for the tests.
  QComboBox* MethodSelector() const { return method_; }
  QLineEdit* DensityEdit() const { return density_; }
  QLineEdit* ViscosityEdit() const { return viscosity_; }
  QLineEdit* RequiredEdit() const { return required_; }
  QLineEdit* AllowedLossEdit() const { return allowedLoss_; }
  QLabel* ProblemLabel() const { return problem_; }

  void accept() override;

 private:
  void MethodChosen();

  CalculationParameters gasTexts_;  // the gas typed, kept while the method's own is shown
  QComboBox* method_;
  QLineEdit* density_;
  QLineEdit* viscosity_;
  QLineEdit* required_;
  QLineEdit* allowedLoss_;
  QLabel* problem_;
};

}  // namespace gascalc::ui
