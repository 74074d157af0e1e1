/*
 * Shows a character's sheet in a QPrintPreviewWidget and sends the same sheet to a real printer.
 * The view asks for its pages through paintRequested, and PrintCharacterSheet draws them from the
 * dialog's own copy of the values. Printer carries the page size for both paths: the paper box
 * writes it and regenerates the preview, and printing copies it to a fresh printer. The page label
 * is refreshed after page moves and new previews.
 */
#include "ui/FrmPrintPreview.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "print/TypesetSheet.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/QtText.h"

namespace {
// Appends one button to the bar, so the order of the calls is the order on screen. The tip doubles
// as the accessible name, because a text such as "|<" tells a screen reader nothing.
QToolButton* Button(QWidget* parent, QHBoxLayout* bar, const QString& text, const QString& tip) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setToolTip(tip);
  button->setAccessibleName(tip);
  bar->addWidget(button);
  return button;
}
}  // namespace

TPrintPreview::TPrintPreview(const TSheetValues& values, QWidget* parent)
    : QDialog(parent), Values(values), Printer(QPrinter::HighResolution) {
  setWindowTitle(QStringLiteral("Print Preview - ") + ToQt(values.Name));
  Printer.setPageSize(SheetPageSize(DefaultSheetPaper()));
  Printer.setDocName(ToQt(values.Name));

  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  layout->addLayout(bar);
  FirstPageBtn = Button(this, bar, QStringLiteral("|<"), QStringLiteral("First page"));
  PreviousPageBtn = Button(this, bar, QStringLiteral("<"), QStringLiteral("Previous page"));
  PageLabel = new QLabel(this);
  PageLabel->setMinimumWidth(90);
  PageLabel->setAlignment(Qt::AlignCenter);
  bar->addWidget(PageLabel);
  NextPageBtn = Button(this, bar, QStringLiteral(">"), QStringLiteral("Next page"));
  LastPageBtn = Button(this, bar, QStringLiteral(">|"), QStringLiteral("Last page"));
  bar->addSpacing(16);
  ZoomOutBtn = Button(this, bar, QStringLiteral("-"), QStringLiteral("Zoom out"));
  ZoomInBtn = Button(this, bar, QStringLiteral("+"), QStringLiteral("Zoom in"));
  FitWidthBtn = Button(this, bar, QStringLiteral("Fit width"), QStringLiteral("Fit width"));
  FitPageBtn = Button(this, bar, QStringLiteral("Whole page"), QStringLiteral("Whole page"));
  bar->addSpacing(16);
  PaperSelector = new QComboBox(this);
  PaperSelector->addItems({QStringLiteral("A4"), QStringLiteral("Letter")});
  // Index 0 is A4 and 1 is Letter, the mapping PaperSelectorChange reads back. It is set before
  // the signal is connected, because that handler uses View, which does not exist yet.
  PaperSelector->setCurrentIndex(DefaultSheetPaper() == TSheetPaper::Letter ? 1 : 0);
  PaperSelector->setAccessibleName(QStringLiteral("Paper"));
  bar->addWidget(PaperSelector);
  bar->addStretch();
  PrintBtn = Button(this, bar, QStringLiteral("Print..."), QStringLiteral("Print"));

  View = new QPrintPreviewWidget(&Printer, this);
  layout->addWidget(View, 1);
  connect(View, &QPrintPreviewWidget::paintRequested, this,
          [this](QPrinter* printer) { PrintCharacterSheet(Values, *printer); });
  // The view also changes page by itself, for example when the user scrolls, and the label follows
  // through this signal. The page buttons still call ShowPageNumber themselves.
  connect(View, &QPrintPreviewWidget::previewChanged, this, [this] { ShowPageNumber(); });
  connect(FirstPageBtn, &QToolButton::clicked, this, [this] { View->setCurrentPage(1); ShowPageNumber(); });
  connect(PreviousPageBtn, &QToolButton::clicked, this, [this] {
    View->setCurrentPage(std::max(1, View->currentPage() - 1));
    ShowPageNumber();
  });
  connect(NextPageBtn, &QToolButton::clicked, this, [this] {
    // Pages count from 1: on page 3 of 3 this asks for min(3, 4) = 3 and stays there, just as the
    // previous button stops at max(1, 0) = 1.
    View->setCurrentPage(std::min(View->pageCount(), View->currentPage() + 1));
    ShowPageNumber();
  });
  connect(LastPageBtn, &QToolButton::clicked, this, [this] {
    View->setCurrentPage(View->pageCount());
    ShowPageNumber();
  });
  connect(ZoomInBtn, &QToolButton::clicked, this, [this] { View->zoomIn(); });
  connect(ZoomOutBtn, &QToolButton::clicked, this, [this] { View->zoomOut(); });
  connect(FitWidthBtn, &QToolButton::clicked, this, [this] { View->fitToWidth(); });
  connect(FitPageBtn, &QToolButton::clicked, this, [this] { View->fitInView(); });
  connect(PaperSelector, &QComboBox::currentIndexChanged, this, [this] { PaperSelectorChange(); });
  connect(PrintBtn, &QToolButton::clicked, this, [this] { PrintBtnClick(); });
  resize(760, 900);
  // Must come after paintRequested is connected, since this call makes the view ask for its pages.
  // Generating them here gives the label and PageCount real numbers before the dialog is shown.
  View->updatePreview();
  ShowPageNumber();
}

int TPrintPreview::PageCount() const { return View->pageCount(); }
int TPrintPreview::CurrentPage() const { return View->currentPage(); }
qreal TPrintPreview::ZoomFactor() const { return View->zoomFactor(); }

void TPrintPreview::ShowPageNumber() {
  PageLabel->setText(QStringLiteral("Page %1 of %2").arg(View->currentPage()).arg(View->pageCount()));
}

void TPrintPreview::PaperSelectorChange() {
  Printer.setPageSize(SheetPageSize(PaperSelector->currentIndex() == 1 ? TSheetPaper::Letter
                                                                      : TSheetPaper::A4));
  View->updatePreview();
  ShowPageNumber();
}

// Prints on a local QPrinter, so whatever is set for the job stays out of the Printer the preview
// draws with. Paper and document name are copied first; cancelling the dialog ends quietly, and
// only a failed print reports an error.
void TPrintPreview::PrintBtnClick() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(Printer.pageLayout().pageSize());
  printer.setDocName(Printer.docName());
  if (!Dialogs::Print(this, printer)) return;
  if (!PrintCharacterSheet(Values, printer))
    Dialogs::Error(this, QStringLiteral("Unable to print the character sheet"));
}
