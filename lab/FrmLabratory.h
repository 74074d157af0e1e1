#pragma once
// The magic item laboratory: the player orders a masterwork or magic version
// of a weapon, armour or shield from the shop. The window works on a copy of
// the shop's item and binds its lists and boxes to the core's TLaboratory,
// which prices, names and enhances the item.
#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDNDItem;
class TLaboratory;
class TMoney;

class TLabratory : public QDialog {
  Q_OBJECT

public:
  // `purse` pays for the item when it is assembled.
  TLabratory(TMoney& purse, QWidget* parent = nullptr);
  ~TLabratory() override;

  // The item to work on (not owned): shows its name and the one page that
  // fits it, and prices it.
  void ShowItem(TDNDItem* item);
  // Recomputes the price and which abilities may be chosen, and shows them.
  void UpdatePrice();
  // Pays (unless free), turns the item into the ordered one and closes with
  // OK; stays open when the purse is short.
  void AssembleBtnClick();
  void BuyForFreeClick();

  // The address the link label opens: the "LaboratoryLink" setting, or the
  // user guide beside the program.
  QString LinkAddress() const;
  // The portrait at the top left, drawn here.
  static QPixmap Portrait();

  // Each click on "Buy for free" hands its state on (to the shop's box).
  std::function<void(bool)> OnBuyForFree;

  TDNDItem* Item() const { return FItem; }
  const TLaboratory* Order() const { return Lab.get(); }

  QLabel* PortraitLabel = nullptr;
  QLabel* Link = nullptr;
  QLineEdit* NameBox = nullptr;
  QTabWidget* PageControl = nullptr;
  // Weapon, Armors, Shield, General.
  std::array<QWidget*, 4> KindPages{};
  // The enhancement lists of the weapon, armour and shield pages.
  std::array<QComboBox*, 3> EnhancementLists{};
  // Ability boxes per page and group, in the order of the core's groups.
  std::array<std::vector<std::vector<QCheckBox*>>, 3> AbilityBoxes;
  // PP, GP, SP, CP
  std::array<QLineEdit*, 4> PriceBoxes{};
  QCheckBox* BuyForFree = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* AssembleBtn = nullptr;

private:
  void BuildPage(int kind);
  void ShowOrder();
  void LinkClick();

  TMoney& Purse;
  TDNDItem* FItem = nullptr;
  std::unique_ptr<TLaboratory> Lab;
  bool Showing = false;  // widgets are being set from the order
};
