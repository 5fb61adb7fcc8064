import type { PrintDocument } from "../document";
import { INK_COLORS } from "../../core/ink";
import { drawPageHeading } from "../page-frame";
import { drawSpecGrid, specGridHeight } from "../specifications-grid";
import type { TermsPage } from "./layout";
import { TEXT_PAGE_LAYOUT as T } from "../text-pages";
import type { PrintTarget } from "../../core/target";
import { drawTextRun, fitText } from "../../text/print-text";

/** Draws a copyright and terms page: the copyright lead, the terms, the facts and the approximate-colours note. */
export function drawTermsPage(target: PrintTarget, doc: PrintDocument, page: TermsPage): void {
  const { content, fonts, wording } = doc;
  drawPageHeading(target, doc, page.continued ? wording.termsContinued : wording.termsTitle);
  let y = content.y + T.headingHeight;
  if (page.lead !== "") {
    drawTextRun(
      target,
      fonts,
      fitText(fonts, "sansBold", 10.5, page.lead, content.w),
      content.x,
      y + 10.5,
      "sansBold",
      10.5,
      INK_COLORS.ink,
    );
    y += 22.5;
  }
  page.lines.forEach((line, i) =>
    drawTextRun(target, fonts, line, content.x, y + T.leading * i + T.size, "sans", T.size, INK_COLORS.ink),
  );
  y += T.leading * page.lines.length;
  if (page.defs.length > 0) {
    drawSpecGrid(target, doc, page.defs, content.x, y, content.w);
    y += specGridHeight(page.defs);
  }
  if (page.approximate !== "")
    drawTextRun(
      target,
      fonts,
      fitText(fonts, "sans", 7.5, page.approximate, content.w),
      content.x,
      y + 14,
      "sans",
      7.5,
      INK_COLORS.secondary,
    );
}
