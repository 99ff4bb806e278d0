#pragma once

class PrinterService;
class RichTextBox;

// Prints the whole of rtf, with its formatting, page after page, inside margins in twips
// measured from the edges of the sheet. True when the whole text went to the printer; false
// as soon as a step fails, the job left as it stands.
bool PrintRTF(RichTextBox &rtf, PrinterService &printer, int nnLeftMarginWidth, int nnTopMarginHeight,
    int nnRightMarginWidth, int nnBottomMarginHeight);
