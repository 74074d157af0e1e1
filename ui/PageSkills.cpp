/*
 * Spends skill points on the class chosen in the host's selector. The list boxes are bound
 * straight to lists inside the class and the character, so Rebind must run when the class changes
 * or goes. Configured supplies the class and may give null, which its callers have to handle.
 * Buying a rank or changing one ends with a host refresh, a recount and repaints. Rows are cast by
 * the list they come from: base skills on the left, trained skills in the two lists on the right.
 */
#include "ui/PageSkills.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>

#include "character/DNDCharacter.h"
#include "character/DNDCharacterChoices.h"
#include "model/DNDUserInterface.h"
#include "ui/PageCommon.h"
#include "ui/kit/Anchors.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/ListFilter.h"
#include "ui/kit/QtText.h"
#include "ui/kit/UniDndListbox.h"
#include "world/DNDWorld.h"

TSkillsPage::TSkillsPage(TPageHost& host, QWidget* parent) : TWizardPage(host, QString(), parent) {
  MakePageLabel(this, QStringLiteral("Available Skills"), 8, 4, 225, 18, true);
  CrossClass = new QComboBox(this);
  CrossClass->setGeometry(8, 22, 225, 22);
  // Rebind tests for index 1 to offer the cross-class skills, so the order of these two entries is
  // fixed.
  CrossClass->addItems({QStringLiteral("Class"), QStringLiteral("Cross-Class")});
  CrossClass->setCurrentIndex(0);
  CrossClass->setAccessibleName(QStringLiteral("Class or cross-class skills"));
  CrossClass->setToolTip(QStringLiteral(
      "Select class- or cross-class skills. Note that Cross-class skills may count as class skills "
      "due to multiclassing"));
  connect(CrossClass, &QComboBox::activated, this,
          [this] { Host.RunGuarded([this] { CrossClassChange(); }); });
  AvailableSkills = MakeRulesList(this, host, 8, 50, 225, 290,
                                  QStringLiteral("Skills available to your character"));
  AvailableSkills->setAccessibleName(QStringLiteral("Available Skills"));
  AddListFilter(AvailableSkills);

  QLabel* classTitle = MakePageLabel(this, QStringLiteral("Skill Ranks - Class"), 246, 4, 220, 18, true);
  ClassSP = MakeCounter(this, 479, 2);
  TrainedSkills = MakeRulesList(this, host, 246, 22, 265, 130,
                                QStringLiteral("Skills selected for this class"), true, true);
  TrainedSkills->setAccessibleName(QStringLiteral("Skill Ranks - Class"));
  QLabel* allTitle = MakePageLabel(this, QStringLiteral("Skill Ranks - All"), 246, 160, 220, 18, true);
  CombinedSP = MakeCounter(this, 479, 158);
  CombinedTrainedSkills = MakeRulesList(this, host, 246, 178, 265, 162,
                                        QStringLiteral("Skills selected for all classes"), true, false);
  CombinedTrainedSkills->setAccessibleName(QStringLiteral("Skill Ranks - All"));

  AvailableSkills->OnSelect = [this](TDNDListBox*, TPrimalDNDObject* item) {
    Host.RunGuarded([this, item] { AvailableSkillsSelect(item); });
  };
  // The list raises and lowers ranks by itself and asks here whether a row may still go up. The
  // answer is returned through atMax during the call.
  TrainedSkills->OnMax = [this](TDNDListBox*, TPrimalDNDObject* item, bool& atMax) {
    TrainedSkillsMax(item, atMax);
  };
  TrainedSkills->OnDecrease = [this](TDNDListBox*, TPrimalDNDObject* item) {
    Host.RunGuarded([this, item] { TrainedSkillsDecrease(item); });
  };
  TrainedSkills->AfterIncrease = [this](TDNDListBox*, TPrimalDNDObject*) {
    Host.RunGuarded([this] { UpdateCombined(); });
  };
  // Both directions need the same follow-up, so the handler is shared. It is copied here, which
  // means it must be assigned above first.
  TrainedSkills->AfterDecrease = TrainedSkills->AfterIncrease;
  for (TDNDListBox* list : {AvailableSkills, TrainedSkills, CombinedTrainedSkills})
    list->OnPaint = [this](TDNDListBox* sender, const QRect& r, TPrimalDNDObject* item) {
      AvailableSkillsPaint(sender, r, item);
    };
  // Two columns share the extra width; the right one's two lists its height.
  PageAnchors(this)
      .Place(CrossClass, 0, 0.5, 0, 0)
      .Place(AvailableSkills, 0, 0.5, 0, 1)
      .Place(classTitle, 0.5, 0, 0, 0)
      .Place(ClassSP, 1, 0, 0, 0)
      .Place(TrainedSkills, 0.5, 0.5, 0, 0.5)
      .Place(allTitle, 0.5, 0, 0.5, 0)
      .Place(CombinedSP, 1, 0, 0.5, 0)
      .Place(CombinedTrainedSkills, 0.5, 0.5, 0.5, 0.5);
  ClassSP->setText(QStringLiteral("-"));
  CombinedSP->setText(QStringLiteral("-"));
}

// The host's pointer is looked up among the character's classes before it is used, so a class that
// has been removed comes back as null and is never dereferenced.
TTrainedClass* TSkillsPage::Configured() {
  TTrainedClass* c = Host.CurrentClass();
  return c && Char().Classes.Contains(c) ? c : nullptr;
}

void TSkillsPage::ShowCharacter() {
  // A class may have gone since the selector was applied.
  if (!Configured() && TrainedSkills->BoundList()) Rebind();
  SetListGroup(AvailableSkills, World().CurrentGroup);
  if (CombinedTrainedSkills->BoundList() != &Char().Skills)
    CombinedTrainedSkills->SetBoundList(&Char().Skills);
  Recount();
  // A hidden page skips the repaints, but its bindings and counters are already up to date by now.
  if (!isVisible()) return;
  TrainedSkills->Repaint();
  CombinedTrainedSkills->Repaint();
  AvailableSkills->Repaint();
}

void TSkillsPage::EnterPage() {
  TotalSkillPoints = Char().TotalSkillPoints();
  // Applying the class selector: cross-class flags follow the classes.
  Char().RefreshCrossClass();
  // Comes after RefreshCrossClass, so the points, the lists and the counters are worked out with
  // the new flags.
  ConfiguredClassChanged();
}

void TSkillsPage::ConfiguredClassChanged() {
  TTrainedClass* c = Configured();
  ClassSkillPoints = c ? Char().ClassSkillPoints(c) : 0;
  Rebind();
  Recount();
}

void TSkillsPage::GroupChanged(int group) { SetListGroup(AvailableSkills, group); }

// There are three cases. Without a class both class lists are empty. A class without a BaseClass
// still shows its bought skills but offers none. Otherwise the combo box picks the base class's
// main or cross-class skills. The merged list does not depend on the class and is bound each time.
void TSkillsPage::Rebind() {
  TTrainedClass* c = Configured();
  if (!c || !c->BaseClass) {
    AvailableSkills->SetBoundList(nullptr);
    TrainedSkills->SetBoundList(c ? &c->BoughtSkills : nullptr);
  } else {
    AvailableSkills->SetBoundList(CrossClass->currentIndex() == 1 ? &c->BaseClass->CrossClassSkills
                                                                 : &c->BaseClass->MainSkills);
    TrainedSkills->SetBoundList(&c->BoughtSkills);
  }
  CombinedTrainedSkills->SetBoundList(&Char().Skills);
}

void TSkillsPage::Recount() {
  const TSkillCounters counters = SkillCounters(Char(), Configured());
  const QString classText = ToQt(counters.ClassText());
  const QString combinedText = ToQt(counters.CombinedText());
  // The text is set only when it differs, which spares the label an update, since this runs on
  // every refresh of the character.
  if (ClassSP->text() != classText) ClassSP->setText(classText);
  if (CombinedSP->text() != combinedText) CombinedSP->setText(combinedText);
}

void TSkillsPage::CrossClassChange() {
  Rebind();
  AvailableSkills->Repaint();
  TrainedSkills->Repaint();
}

void TSkillsPage::AvailableSkillsSelect(TPrimalDNDObject* item) {
  TTrainedClass* c = Configured();
  if (!item || !c || !c->BaseClass) return;
  if (!CanBuySkill(Char(), c)) {
    PostNotice();
    PostNotice("No skillpoints left");
    return;
  }
  // The cast holds because Rebind gives this list nothing but a base class's skill lists.
  auto* skill = static_cast<TBaseSkill*>(item);
  std::string parameter;
  // A skill with parameters needs one chosen before a rank is added. Cancelling the dialog returns
  // before anything has changed; a skill without parameters is added with an empty one.
  if (!skill->Parameters.empty()) {
    QString chosen;
    if (!Dialogs::SelectParameter(Host.DialogParent(), ToQtList(skill->Parameters), chosen)) return;
    parameter = FromQt(chosen);
  }
  Char().AddSkillRank(c->BaseClass, skill, parameter);
  TrainedSkills->Repaint();
  CombinedTrainedSkills->Repaint();
  Recount();
  Host.RefreshCharacter();
}

void TSkillsPage::TrainedSkillsMax(TPrimalDNDObject* item, bool& atMax) {
  // Without an item atMax keeps the value the caller gave it.
  if (!item) return;
  atMax = !CanRaiseSkill(Char(), Configured(), *static_cast<TTrainedSkill*>(item));
}

void TSkillsPage::TrainedSkillsDecrease(TPrimalDNDObject* item) {
  auto* entry = static_cast<TTrainedSkill*>(item);
  // With 3 ranks the function returns, the list lowers the entry to 2 and AfterDecrease updates
  // the totals. With 1 rank the entry would be left with nothing, so it is deleted here, and the
  // pointer must not be used afterwards.
  if (!entry || entry->Ranks > 1) return;  // the list takes the rank off itself
  delete entry;                            // leaves the class's list
  UpdateCombined();
}

void TSkillsPage::UpdateCombined() {
  // The refresh comes first, so the counters and the merged list are drawn from the refreshed
  // character.
  Host.RefreshCharacter();
  Recount();
  CombinedTrainedSkills->Repaint();
}

void TSkillsPage::AvailableSkillsPaint(TDNDListBox* sender, const QRect& r, TPrimalDNDObject* item) {
  QPainter* p = sender->Canvass();
  if (!p || !item) return;
  // This decides the cast below: the two lists on the right hold TTrainedSkill rows, the left one
  // TBaseSkill rows. A further list using this painter would have to fit that split.
  const bool trained = sender != AvailableSkills;
  const TBaseSkill* skill =
      trained ? static_cast<TTrainedSkill*>(item)->Skill : static_cast<TBaseSkill*>(item);
  if (!skill) return;
  // Rows of all three lists are compared with the group of AvailableSkills, the list this page
  // keeps set to the world's group.
  SetRowTextPen(*p, skill->Group != AvailableSkills->Group());
  // The note ends 3 pixels inside the row, and in the trained lists also left of the number
  // column. With a right edge of 220 in the available list, the box runs from 67 to 217.
  QRect box = r.adjusted(0, 0, -3 - (trained ? TDNDListBox::NumberColumnWidth : 0), 0);
  box.setLeft(box.right() - 150);
  p->drawText(box, Qt::AlignRight | Qt::AlignTop, RowNote(sender, item));
}

QString TSkillsPage::RowNote(const TDNDListBox* sender, TPrimalDNDObject* item) {
  if (!item) return QString();
  const bool trained = sender != AvailableSkills;
  const TBaseSkill* skill =
      trained ? static_cast<TTrainedSkill*>(item)->Skill : static_cast<TBaseSkill*>(item);
  if (!skill) return QString();
  QString note = ToQt(SkillKeyText(Char(), *skill));
  if (!trained) return note;
  // A class's row holds that class's ranks only; the total counts them all.
  const auto* entry = static_cast<TTrainedSkill*>(item);
  const TTrainedSkill* all = nullptr;
  // A skill can be held several times with different parameters, so both skill and parameter must
  // match. If the merged list has no such entry, the untrained total is shown instead.
  for (TTrainedSkill* held : Char().Skills)
    if (held->Skill == skill && held->Parameter == entry->Parameter) all = held;
  const double total = all ? Char().TrainedSkillTotal(all) : Char().UntrainedSkillTotal(skill);
  // Zero and above get a plus sign put in front; a negative total gets none.
  return note + QStringLiteral("  total ") + (total >= 0 ? QStringLiteral("+") : QString()) +
         ToQt(FloatToStr(total));
}
