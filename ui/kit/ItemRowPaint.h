#pragma once
// The small texts drawn into the item rows of the shop and equipment lists:
// the price at the top right, the weapon or armour summary at the bottom left.
#include <QRect>

class TDNDListBox;
class TPrimalDNDObject;

// Price ("Free " when the item costs nothing), then the summary.
void PaintItemPriceRow(TDNDListBox* list, const QRect& r, TPrimalDNDObject* item);
// The summary only.
void PaintItemSummaryRow(TDNDListBox* list, const QRect& r, TPrimalDNDObject* item);

// Colours of the row texts.
inline constexpr unsigned PriceColour = 0x000055;
inline constexpr unsigned PriceOtherGroupColour = 0xBBBBBB;
inline constexpr unsigned SummaryColour = 0x666666;
