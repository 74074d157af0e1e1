#pragma once
// The print preview: the typeset character sheet as the printer will get it,
// page by page, with zoom, page navigation, the paper and a print button.
#include <QDialog>
#include <QPrinter>

#include "sheet/DNDSheetValues.h"

class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QToolButton;

class TPrintPreview : public QDialog {
  Q_OBJECT
public:
  // Shows the sheet of `values` (a copy: the preview keeps what it was opened with).
  TPrintPreview(const TSheetValues& values, QWidget* parent);

  int PageCount() const;
  int CurrentPage() const;  // 1-based
  qreal ZoomFactor() const;

  QPrintPreviewWidget* View = nullptr;
  QToolButton* ZoomInBtn = nullptr;
  QToolButton* ZoomOutBtn = nullptr;
  QToolButton* FitWidthBtn = nullptr;
  QToolButton* FitPageBtn = nullptr;
  QToolButton* FirstPageBtn = nullptr;
  QToolButton* PreviousPageBtn = nullptr;
  QToolButton* NextPageBtn = nullptr;
  QToolButton* LastPageBtn = nullptr;
  QToolButton* PrintBtn = nullptr;
  QComboBox* PaperSelector = nullptr;
  QLabel* PageLabel = nullptr;

private:
  void PaperSelectorChange();
  void PrintBtnClick();
  void ShowPageNumber();

  TSheetValues Values;
  QPrinter Printer;
};
