/*
 * Runs the dialog in which a player orders an enhanced item and pays for it. ShowItem wraps the
 * item in a TLaboratory, which holds the chosen bonus, the ticked abilities and the price. The
 * widgets pass each change to that object, and ShowOrder then redraws them from it, so the screen
 * follows the order and not the other way round. The Showing flag keeps that redraw from being
 * taken for user input. Assembling closes the dialog only when the laboratory reports success.
 */
#include "lab/FrmLabratory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "character/DNDLaboratory.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/QtText.h"
#include "ui/kit/WindowHelpers.h"

namespace {

constexpr int WindowWidth = 540;
constexpr int WindowHeight = 524;

// The pages in tab order, and the core's page each one stands for.
constexpr TLabPage KindOfPage[4] = {TLabPage::Weapon, TLabPage::Armor, TLabPage::Shield,
                                    TLabPage::General};

// Turns the core's page into a tab index. A page not in the table falls back to 3, the general
// page, which has no choices.
int PageIndex(TLabPage page) {
  for (int i = 0; i < 4; ++i)
    if (KindOfPage[i] == page) return i;
  return 3;
}

// A label that reports a click, for the link.
class TLinkLabel : public QLabel {
public:
  TLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}
  std::function<void()> OnClick;

protected:
  // Acts on release, and only inside the label, so a press can still be called off by dragging
  // away. The base handler runs after OnClick, which must therefore leave the label alive.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
      OnClick();
    QLabel::mouseReleaseEvent(event);
  }
};

QLineEdit* MakeCoinBox(QWidget* parent, int x, int y) {
  auto* box = new QLineEdit(parent);
  box->setGeometry(x, y, 54, 22);
  box->setReadOnly(true);
  box->setAlignment(Qt::AlignCenter);
  box->setFocusPolicy(Qt::NoFocus);
  // Sunken and grey: it shows, it does not take input.
  KeepOwnColours(box, [](const QPalette& inherited, QPalette& own) {
    own.setColor(QPalette::Base, inherited.color(QPalette::Window));
  });
  return box;
}

}  // namespace

// ---- the portrait -------------------------------------------------------------------------

QPixmap TLabratory::Portrait() {
  // Tindas: an old enchanter in a pointed hat, drawn small and plain.
  QPixmap pm(72, 88);
  // Painted back to front: each shape covers what was drawn before it, so the beard lies over the
  // robe and the hat over the top of the face.
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 88);
  sky.setColorAt(0, QColor(0x2B, 0x2F, 0x5C));
  sky.setColorAt(1, QColor(0x6A, 0x55, 0x8C));
  // A new pixmap has undefined contents, and this fill covers every pixel before anything else is
  // drawn.
  p.fillRect(pm.rect(), sky);
  // stars
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xFF, 0xF4, 0xC0));
  for (QPointF star : {QPointF(9, 10), QPointF(62, 16), QPointF(57, 5), QPointF(12, 34)})
    p.drawEllipse(star, 1.2, 1.2);
  // robe
  p.setBrush(QColor(0x3C, 0x4F, 0x9A));
  QPainterPath robe;
  robe.moveTo(6, 88);
  robe.cubicTo(10, 66, 22, 60, 36, 60);
  robe.cubicTo(50, 60, 62, 66, 66, 88);
  robe.closeSubpath();
  p.drawPath(robe);
  // face
  p.setBrush(QColor(0xF1, 0xC9, 0xA5));
  p.drawEllipse(QRectF(22, 34, 28, 30));
  // beard
  p.setBrush(QColor(0xEE, 0xEE, 0xF2));
  QPainterPath beard;
  beard.moveTo(22, 50);
  beard.cubicTo(22, 70, 30, 82, 36, 84);
  beard.cubicTo(42, 82, 50, 70, 50, 50);
  beard.cubicTo(44, 58, 28, 58, 22, 50);
  p.drawPath(beard);
  // eyes and brows
  p.setBrush(QColor(0x22, 0x22, 0x33));
  p.drawEllipse(QPointF(31, 46), 1.6, 1.6);
  p.drawEllipse(QPointF(41, 46), 1.6, 1.6);
  p.setPen(QPen(QColor(0xDD, 0xDD, 0xE4), 1.6));
  p.drawLine(QPointF(27, 42), QPointF(33, 41));
  p.drawLine(QPointF(39, 41), QPointF(45, 42));
  // hat
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x5B, 0x2C, 0x86));
  QPainterPath hat;
  hat.moveTo(16, 38);
  hat.lineTo(56, 38);
  hat.quadTo(44, 30, 42, 20);
  hat.quadTo(40, 8, 54, 2);
  hat.quadTo(30, 6, 30, 30);
  hat.quadTo(24, 34, 16, 38);
  p.drawPath(hat);
  p.setBrush(QColor(0xE8, 0xC3, 0x4A));
  p.drawRect(QRectF(17, 35, 38, 4));
  p.drawEllipse(QPointF(38, 25), 2.2, 2.2);
  // a glowing gem in his hand
  QRadialGradient glow(QPointF(58, 72), 8);
  glow.setColorAt(0, QColor(0xB8, 0xFF, 0xE0));
  // The outer colour has zero alpha, so the glow fades into the robe and sky instead of ending in
  // a hard edge.
  glow.setColorAt(1, QColor(0x30, 0xA0, 0x80, 0));
  p.setBrush(glow);
  p.drawEllipse(QPointF(58, 72), 8, 8);
  p.setBrush(QColor(0x4A, 0xD8, 0xA6));
  p.drawEllipse(QPointF(58, 72), 3, 3);
  p.setPen(QPen(QColor(0x80, 0x80, 0x90), 1));
  p.setBrush(Qt::NoBrush);
  // An outline reaches one pixel beyond the rectangle's width and height, so it is shrunk by one
  // to keep the right and bottom edges inside the picture.
  p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
  return pm;
}

// ---- construction ------------------------------------------------------------------------

TLabratory::TLabratory(TMoney& purse, QWidget* parent) : QDialog(parent), Purse(purse) {
  setWindowTitle(QStringLiteral("Laboratory"));
  setFont(VerdanaFont(11));
  setFixedSize(WindowWidth, WindowHeight);
  // Listing the hints one by one gives a title bar with a close button but none to minimise or
  // maximise, in keeping with the fixed size.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

  PortraitLabel = new QLabel(this);
  PortraitLabel->setGeometry(8, 8, 72, 88);
  PortraitLabel->setPixmap(Portrait());
  auto* title = new QLabel(QStringLiteral("Tindas' Item Laboratory"), this);
  title->setGeometry(90, 6, 440, 20);
  title->setFont(VerdanaFont(13, true));
  auto* welcome = new QLabel(
      QStringLiteral("Welcome to my item laboratory! You can order specialised equipment from me. "
                     "I have everything from the more obscure masterwork items as special enhanced "
                     "weapons! isn't that something!"),
      this);
  welcome->setGeometry(90, 28, 440, 48);
  welcome->setWordWrap(true);
  welcome->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* link = new TLinkLabel(QStringLiteral("More about magic arms and armour"), this);
  link->setGeometry(90, 78, 260, 14);
  QFont linkFont = VerdanaFont(10);
  linkFont.setUnderline(true);
  link->setFont(linkFont);
  KeepReadable(link, QPalette::WindowText, QPalette::Window, Qt::blue);
  link->setCursor(Qt::PointingHandCursor);
  // The tooltip is set once, here, while LinkClick asks for the address anew on each click.
  link->setToolTip(LinkAddress());
  link->OnClick = [this] { LinkClick(); };
  Link = link;

  auto* nameLabel = new QLabel(QStringLiteral("Name:"), this);
  nameLabel->setGeometry(8, 104, 44, 16);
  NameBox = new QLineEdit(this);
  NameBox->setGeometry(56, 101, 476, 22);
  NameBox->setReadOnly(true);

  PageControl = new QTabWidget(this);
  PageControl->setGeometry(8, 130, 524, 316);
  // Pages are appended, so building them in KindOfPage order is what makes the tab index equal to
  // kind. All of them start hidden until ShowItem reveals the one that fits the item.
  for (int kind = 0; kind < 4; ++kind) BuildPage(kind);
  for (int kind = 0; kind < 4; ++kind) PageControl->setTabVisible(kind, false);

  // PP, GP, SP, CP is also the order in which ShowOrder fills the boxes; change both together.
  // Each pair takes 82 pixels, so the last box ends at 276 + 54 = 330, short of the check box at
  // 352.
  const char* coins[4] = {"PP", "GP", "SP", "CP"};
  for (int c = 0; c < 4; ++c) {
    auto* label = new QLabel(QString::fromLatin1(coins[c]), this);
    label->setGeometry(8 + c * 82, 458, 22, 16);
    PriceBoxes[static_cast<std::size_t>(c)] = MakeCoinBox(this, 30 + c * 82, 455);
  }
  BuyForFree = new QCheckBox(QStringLiteral("Buy for free"), this);
  BuyForFree->setGeometry(352, 456, 180, 20);
  // The clicked signal comes from the user only, so ticking the box from code does not call
  // OnBuyForFree.
  connect(BuyForFree, &QCheckBox::clicked, this, [this] { BuyForFreeClick(); });

  CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
  CancelBtn->setGeometry(324, 490, 96, 26);
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  AssembleBtn = new QPushButton(QStringLiteral("&Assemble Item"), this);
  AssembleBtn->setGeometry(426, 490, 106, 26);
  AssembleBtn->setDefault(true);
  connect(AssembleBtn, &QPushButton::clicked, this, [this] { AssembleBtnClick(); });
}

// Defined here, where TLaboratory is a complete type, so that Lab can be destroyed.
TLabratory::~TLabratory() = default;

// Builds the widgets of one tab and wires them to Lab, which need not exist yet: the handlers look
// it up when they run. The page has no parent at first; addTab gives it to the tab control.
void TLabratory::BuildPage(int kind) {
  auto* page = new QWidget;
  KindPages[static_cast<std::size_t>(kind)] = page;
  const TLabPage labPage = KindOfPage[kind];
  PageControl->addTab(page, QString::fromLatin1(LabPageCaption(labPage)));
  if (labPage == TLabPage::General) return;  // nothing to choose

  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(8, 8, 8, 6);
  column->setSpacing(6);
  auto* list = new QComboBox(page);
  // Filled before the signal is connected, because the first entry added already changes the
  // current index from -1 to 0.
  for (const std::string& name : LabEnhancementNames(labPage)) list->addItem(ToQt(name));
  list->setFixedWidth(200);
  list->setMaxVisibleItems(7);
  list->setToolTip(QStringLiteral("The enhancement bonus of the item"));
  column->addWidget(list);
  EnhancementLists[static_cast<std::size_t>(kind)] = list;
  connect(list, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Ignores changes that ShowOrder itself makes, and any that come before an item is shown.
    if (Showing || !Lab) return;
    try {
      Lab->SetPosition(index);
    } catch (const std::exception& e) {
      Dialogs::Warning(this, ToQt(e.what()));
    }
    // Also runs after a failure, which puts the list back to the position Lab really holds.
    ShowOrder();
  });

  // Weapons have short names and many abilities: four columns; armour three.
  const int columns = labPage == TLabPage::Weapon ? 4 : 3;
  auto& boxes = AbilityBoxes[static_cast<std::size_t>(kind)];
  const auto& groups = LabGroups(labPage);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    auto* box = new QGroupBox(QString::fromLatin1(groups[g].Caption), page);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    // One row of boxes per group, filled in the group's order, so boxes[g][a] and Lab's (g, a)
    // mean the same ability.
    boxes.emplace_back();
    for (std::size_t a = 0; a < groups[g].Abilities.size(); ++a) {
      const TLabAbility& ability = groups[g].Abilities[a];
      auto* check = new QCheckBox(QString::fromLatin1(ability.Caption), box);
      check->setToolTip(QStringLiteral("Bonus equivalent +%1").arg(ability.Weight));
      // Stays disabled until ShowOrder asks Lab whether the ability may be chosen.
      check->setEnabled(false);
      // Filled row by row: the sixth ability, index 5, lands in row 1, column 1 with four columns
      // and in row 1, column 2 with three.
      grid->addWidget(check, static_cast<int>(a) / columns, static_cast<int>(a) % columns);
      boxes.back().push_back(check);
      // The indices are captured by value since the loop variables are gone when the signal comes.
      // Unlike clicked, toggled also fires on setChecked from code, hence the Showing test.
      connect(check, &QCheckBox::toggled, this, [this, g, a](bool on) {
        if (Showing || !Lab) return;
        try {
          Lab->SetChecked(static_cast<int>(g), static_cast<int>(a), on);
        } catch (const std::exception& e) {
          Dialogs::Warning(this, ToQt(e.what()));
        }
        ShowOrder();
      });
    }
    column->addWidget(box);
  }
  column->addStretch(1);
}

// ---- the order ----------------------------------------------------------------------------

void TLabratory::ShowItem(TDNDItem* item) {
  FItem = item;
  if (!item) return;
  Lab = std::make_unique<TLaboratory>(*item);
  NameBox->setText(ToQt(item->GetName()));
  const int page = PageIndex(Lab->Page());
  for (int kind = 0; kind < 4; ++kind) PageControl->setTabVisible(kind, kind == page);
  // Set after the loop, as hiding and showing tabs can move the current page.
  PageControl->setCurrentIndex(page);
  UpdatePrice();
}

// Has Lab work out the price again and redraws. A failure is shown as a warning, and the redraw
// still follows.
void TLabratory::UpdatePrice() {
  if (!Lab) return;
  try {
    Lab->UpdatePrice();
  } catch (const std::exception& e) {
    Dialogs::Warning(this, ToQt(e.what()));
  }
  ShowOrder();
}

void TLabratory::ShowOrder() {
  if (!Lab) return;
  // Setting the list and boxes below emits the same signals as a user's click. Without this flag
  // each one would write back into Lab and start another ShowOrder in the middle of this one.
  Showing = true;
  const int page = PageIndex(Lab->Page());
  // The general page, index 3, has neither list nor boxes; only its price is shown.
  if (page < 3) {
    const auto kind = static_cast<std::size_t>(page);
    EnhancementLists[kind]->setCurrentIndex(Lab->Position());
    const auto& boxes = AbilityBoxes[kind];
    for (std::size_t g = 0; g < boxes.size(); ++g)
      for (std::size_t a = 0; a < boxes[g].size(); ++a) {
        boxes[g][a]->setChecked(Lab->Checked(static_cast<int>(g), static_cast<int>(a)));
        boxes[g][a]->setEnabled(Lab->Enabled(static_cast<int>(g), static_cast<int>(a)));
      }
  }
  const TMoney& price = Lab->Price();
  const std::int32_t coins[4] = {price.Platinum, price.Gold, price.Silver, price.Copper};
  for (std::size_t c = 0; c < 4; ++c) PriceBoxes[c]->setText(QString::number(coins[c]));
  // Must be cleared on the way out, or the handlers would go on ignoring the user.
  Showing = false;
}

// Without an order there is nothing to assemble, so the button acts as Cancel.
void TLabratory::AssembleBtnClick() {
  if (!Lab) {
    reject();
    return;
  }
  // Stays false when Assemble declines or throws, which leaves the dialog open with the order
  // intact on screen for another try.
  bool done = false;
  try {
    done = Lab->Assemble(Purse, BuyForFree->isChecked(), FromQt(NameBox->text()));
  } catch (const std::exception& e) {
    Dialogs::Warning(this, ToQt(e.what()));
  }
  ShowOrder();
  if (done) accept();
}

// Only passes the tick on, if someone listens. AssembleBtnClick reads the box itself, and the
// displayed price is not redrawn here.
void TLabratory::BuyForFreeClick() {
  if (OnBuyForFree) OnBuyForFree(BuyForFree->isChecked());
}

// ---- the link ------------------------------------------------------------------------------

QString TLabratory::LinkAddress() const {
  QSettings settings(QStringLiteral("Tamsholt3e"));
  // A missing key yields an empty string, so it is treated the same as a blank entry.
  const QString address = settings.value(QStringLiteral("LaboratoryLink")).toString();
  if (!address.isEmpty()) return address;
  QUrl guide = QUrl::fromLocalFile(PathFromCore(ProgramFolders().Help));
  guide.setFragment(QStringLiteral("laboratory"));
  return guide.toString();
}

void TLabratory::LinkClick() {
  // Test mode must not start a browser, so the click does nothing there.
  if (!Dialogs::TestMode()) QDesktopServices::openUrl(QUrl(LinkAddress()));
}
