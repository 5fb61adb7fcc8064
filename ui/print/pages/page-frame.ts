import type { PrintDocument } from "./document";
import { BRAND_HEADER_LAYOUT, brandHeaderOnPage, layoutBrandHeader } from "../settings/brand";
import type { PrintTarget } from "../core/target";
import { paintMarkPart } from "../buyer-mark/plan";
import { drawTextRun, fitText, measureText } from "../text/print-text";
import {
  BUYER_MARK_BAND_LAYOUT,
  BUYER_MARK_HIDDEN_PREFIX,
  INK_COLORS,
  NOTICE_LAYOUT,
  PAGE_FRAME_LAYOUT,
  PAGE_HEADING_LAYOUT,
} from "../core/ink";

const HEAD_BASELINE = 9;
const FOOT_BASELINE = 3;
const RULE_WIDTH = 0.5;
const HIDDEN_TEXT_SIZE = 2;

/** The page number as printed: counted across joined documents. */
export function pageNumberText(document: PrintDocument, pageIndex: number): string {
  const n = pageIndex + 1 + (document.pageOffset ?? 0);
  return document.wording.pageOf(n, document.totalPages ?? document.pages.length);
}

/**
 * The furniture of one page: the running head (title and head name), the
 * foot (page number and copyright), the brand footer, the notice lines and a
 * buyer copy's line, with its token hidden on every page.
 */
export function drawPageFrame(target: PrintTarget, document: PrintDocument, pageIndex: number): void {
  const { width: W, height: H, margin: m, fonts } = document;
  const { ink, secondary, rule } = INK_COLORS;
  const F = PAGE_FRAME_LAYOUT;

  // Head: the head name on the right, the title in what is left.
  const head = fitText(fonts, "sans", F.headTextSize, document.headName, (W - 2 * m) / 2 - 8);
  const headWidth = head === "" ? 0 : measureText(fonts, "sans", F.headTextSize, head);
  if (head !== "")
    drawTextRun(target, fonts, head, W - m, m + HEAD_BASELINE, "sans", F.headTextSize, secondary, "right");
  const title = fitText(fonts, "sansBold", F.headTextSize, document.info.title, W - 2 * m - headWidth - 16);
  if (title !== "") drawTextRun(target, fonts, title, m, m + HEAD_BASELINE, "sansBold", F.headTextSize, ink);
  target.line(m, m + F.headRule, W - m, m + F.headRule, rule, RULE_WIDTH);

  // Foot: the page number on the right, the copyright in what is left.
  const footRule = H - m - F.footRule;
  target.line(m, footRule, W - m, footRule, rule, RULE_WIDTH);
  const pageText = pageNumberText(document, pageIndex);
  const pageWidth = drawTextRun(
    target,
    fonts,
    pageText,
    W - m,
    H - m - FOOT_BASELINE,
    "mono",
    F.footTextSize,
    secondary,
    "right",
  );
  if (document.info.copyright !== "") {
    const copyright = fitText(fonts, "mono", F.footTextSize, document.info.copyright, W - 2 * m - pageWidth - 16);
    if (copyright !== "")
      drawTextRun(target, fonts, copyright, m, H - m - FOOT_BASELINE, "mono", F.footTextSize, secondary);
  }

  const mark = document.buyerMark;
  const bottomLine = mark !== null && mark.placement !== "top" ? document.buyerMarkHeight : 0;
  drawBrandFooter(target, document, pageIndex, footRule - bottomLine - BRAND_HEADER_LAYOUT.height);

  const noticeTop = footRule - bottomLine - document.brandHeight - document.noticeHeight;
  document.noticeLines.forEach((line, i) => {
    drawTextRun(
      target,
      fonts,
      line,
      m,
      noticeTop + NOTICE_LAYOUT.size + i * NOTICE_LAYOUT.leading,
      "sans",
      NOTICE_LAYOUT.size,
      ink,
    );
  });

  if (mark === null) return;
  paintMarkPart(target, mark, (copy) =>
    target.hiddenText?.(BUYER_MARK_HIDDEN_PREFIX + copy.token, m, H - m, HIDDEN_TEXT_SIZE),
  );
  // Whether the line shows is the placement's: every copy of a document has the same.
  const firstOfFile = pageIndex + (document.pageOffset ?? 0) === 0;
  if (!mark.line || !(document.buyerMarkHeight > 0) || (mark.placement === "firstPage" && !firstOfFile)) return;
  const B = BUYER_MARK_BAND_LAYOUT;
  const baseline =
    mark.placement === "top" ? m + F.contentTop + B.size : footRule - (document.buyerMarkHeight - B.size) / 2 - 1;
  paintMarkPart(target, mark, (copy) => {
    const line = fitText(fonts, "sans", B.size, copy.line ?? "", W - 2 * m);
    if (line !== "") drawTextRun(target, fonts, line, W / 2, baseline, "sans", B.size, secondary, "center");
  });
}

/** The brand band above the foot, on the pages the brand shows on; a cover draws its own brand header. */
function drawBrandFooter(target: PrintTarget, document: PrintDocument, pageIndex: number, top: number): void {
  const { brand, fonts, margin: m } = document;
  if (!(document.brandHeight > 0) || brand === null || !brandHeaderOnPage(brand, pageIndex)) return;
  if (document.pages[pageIndex]?.kind === "cover") return;
  const places = layoutBrandHeader(brand, fonts, m, top, document.width - 2 * m);
  if (places.logo && brand.logo) {
    const { x, y, w, h } = places.logo;
    target.image(x, y, w, h, brand.logo.width, brand.logo.height, pictureBytes(brand.logo.data));
  }
  if (places.text) {
    const { text, x, y, size } = places.text;
    drawTextRun(target, fonts, text, x, y, BRAND_HEADER_LAYOUT.textFont, size, INK_COLORS.ink);
  }
}

const byteViews = new WeakMap<Uint8ClampedArray, Uint8Array>();

/** The picture's bytes as the targets take them: one view per array, since targets convert each array once. */
export function pictureBytes(data: Uint8Array | Uint8ClampedArray): Uint8Array {
  if (data instanceof Uint8Array) return data;
  let view = byteViews.get(data);
  if (!view) {
    view = new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
    byteViews.set(data, view);
  }
  return view;
}

/** A page's heading: the title across the content box, cut to leave room for the tag at the right. */
export function drawPageHeading(target: PrintTarget, document: PrintDocument, title: string, tag = ""): void {
  const { content, fonts } = document;
  const L = PAGE_HEADING_LAYOUT;
  const tagRoom = tag === "" ? 0 : measureText(fonts, L.tagFont, L.tagSize, tag) + 12;
  const fitted = fitText(fonts, L.titleFont, L.titleSize, title, content.w - tagRoom);
  if (fitted !== "")
    drawTextRun(target, fonts, fitted, content.x, content.y + 16, L.titleFont, L.titleSize, INK_COLORS.ink);
  if (tag !== "")
    drawTextRun(
      target,
      fonts,
      tag,
      content.x + content.w,
      content.y + 14,
      L.tagFont,
      L.tagSize,
      INK_COLORS.secondary,
      "right",
    );
}
