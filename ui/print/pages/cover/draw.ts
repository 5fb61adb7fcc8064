import type { PrintDocument } from "../document";
import { INK_COLORS } from "../../core/ink";
import type { CoverLayout } from "./layout";
import type { PrintTarget } from "../../core/target";
import { drawTextRun, fitText } from "../../text/print-text";

const asBytes = (data: Uint8Array | Uint8ClampedArray): Uint8Array =>
  data instanceof Uint8Array ? data : new Uint8Array(data.buffer, data.byteOffset, data.byteLength);

/** Draws the cover: brand header, kicker, title, byline, the picture, the specifications and the notes. */
export function drawCoverPage(target: PrintTarget, doc: PrintDocument, cover: CoverLayout): void {
  const { content, fonts, wording } = doc;
  const ink = INK_COLORS.ink;
  const muted = INK_COLORS.secondary;
  const header = cover.brandHeader;
  if (header) {
    const logo = doc.brand?.logo;
    if (header.logo && logo)
      target.image(
        header.logo.x,
        header.logo.y,
        header.logo.w,
        header.logo.h,
        logo.width,
        logo.height,
        asBytes(logo.data),
      );
    drawTextRun(target, fonts, header.name, header.nameX, header.nameY, "sansBold", header.nameSize, ink);
  }
  drawTextRun(
    target,
    fonts,
    fitText(fonts, "mono", 7.5, cover.kicker, content.w),
    content.x,
    cover.kickerY,
    "mono",
    7.5,
    muted,
  );
  cover.titleLines.forEach((line, i) =>
    drawTextRun(
      target,
      fonts,
      line,
      content.x,
      cover.titleY + i * cover.titleLeading,
      "sansBold",
      cover.titleSize,
      ink,
    ),
  );
  drawTextRun(
    target,
    fonts,
    fitText(fonts, "sans", 11, cover.byline, content.w),
    content.x,
    cover.bylineY,
    "sans",
    11,
    muted,
  );
  const box = cover.preview;
  if (box) {
    const picture = doc.coverPicture;
    if (picture) target.image(box.x, box.y, box.w, box.h, picture.width, picture.height, asBytes(picture.data));
    else if (doc.picture) {
      target.cellsImage(box.x, box.y, box.w, box.h, doc.picture.cols, doc.picture.rows, doc.picture.rgb);
      target.strokeRect(box.x, box.y, box.w, box.h, INK_COLORS.rule, 0.5);
    }
    drawTextRun(
      target,
      fonts,
      cover.previewCaption,
      box.x + box.w / 2,
      cover.previewCaptionY,
      "mono",
      6.5,
      muted,
      "center",
    );
  }
  for (const spec of cover.specs) {
    spec.labelLines.forEach((line, i) =>
      drawTextRun(target, fonts, line, spec.x, spec.y + 7 + 9 * i, "mono", 6.5, muted),
    );
    const top = spec.y + 21 + 9 * (spec.labelLines.length - 1);
    spec.valueLines.forEach((line, i) => drawTextRun(target, fonts, line, spec.x, top + 12 * i, "sansBold", 10, ink));
  }
  if (cover.notes.length > 0) {
    drawTextRun(target, fonts, wording.notesTitle, content.x, cover.notesHeadingY, "sansBold", 10.5, ink);
    cover.notes.forEach((line, i) =>
      drawTextRun(target, fonts, line, content.x, cover.notesY + 13.5 * i, "sans", 9.5, ink),
    );
  }
}
