#pragma once
// The character sheet typeset for paper: the gathered sheet values set in
// DejaVu on A4 or Letter pages, as vector text, black on white. The layout is
// made once for a page size and can then be painted on any paged device (a
// PDF file, a printer, the print preview).
#include <QMarginsF>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

#include "sheet/DNDSheetValues.h"

class QGuiApplication;
class QPagedPaintDevice;
class QPainter;

enum class TSheetPaper { A4, Letter };

// Letter where the locale measures in inches (the United States and the
// countries that print on Letter), A4 elsewhere.
TSheetPaper DefaultSheetPaper();
QPageSize SheetPageSize(TSheetPaper paper);
// "a4" or "letter" (any letter case); false for anything else.
bool ParseSheetPaper(const QString& text, TSheetPaper& paper);
// Margins a home printer can print, in points.
QMarginsF SheetMargins();

class TTypesetSheet {
public:
  // Lays the sheet out on pages whose printable area is `area` points wide and high.
  TTypesetSheet(const TSheetValues& values, const QSizeF& area);
  ~TTypesetSheet();
  TTypesetSheet(const TTypesetSheet&) = delete;
  TTypesetSheet& operator=(const TTypesetSheet&) = delete;

  int PageCount() const;
  QSizeF Area() const { return AreaSize; }
  // Paints page `page` (0-based) with the painter's origin at the top left of
  // the printable area and `dotsPerInch` device dots to the inch.
  void PaintPage(QPainter& painter, int page, qreal dotsPerInch) const;

  struct TOp;
  struct TPage;

private:
  QSizeF AreaSize;
  std::vector<TPage> Pages;
};

// Sets the sheet's margins on `device` (the printer's own minimum where it
// needs more), lays the sheet out on its page and paints every page. False
// when the device cannot be painted on.
bool PrintCharacterSheet(const TSheetValues& values, QPagedPaintDevice& device);

// Writes the sheet as a PDF file (through a temporary file beside `path`, so a
// failed write leaves any older file as it was). Needs a QGuiApplication.
// False with `error` set when the file cannot be written.
bool WriteCharacterSheetPdf(const TSheetValues& values, const QString& path, TSheetPaper paper,
                            QString& error);

// Tools without a window: while this lives a QGuiApplication exists, on the
// offscreen platform unless QT_QPA_PLATFORM names another. Does nothing
// where an application runs already.
class TGuiForPrinting {
public:
  TGuiForPrinting();
  ~TGuiForPrinting();
  TGuiForPrinting(const TGuiForPrinting&) = delete;
  TGuiForPrinting& operator=(const TGuiForPrinting&) = delete;

private:
  int Argc = 1;
  char Name[16] = "tamsholt3e-cli";
  char* Argv[2] = {Name, nullptr};
  std::unique_ptr<QGuiApplication> App;
};
