import type { RgbaPicture } from "../../../base/services/types";
import type { Pattern } from "../../../document";
import type { Box } from "../../core/target";
import type { PrintBrand } from "../../settings/brand";
import type { PrintFontSet } from "../../fonts/print-fonts";
import { fitText, wrapText } from "../../text/print-text";
import type { PrintWording } from "../../wording/wording";
import type { PrintInfo } from "../../info/info";

export interface CoverBrandHeader {
  readonly logo?: Box;
  readonly name: string;
  readonly nameX: number;
  readonly nameY: number;
  readonly nameSize: number;
  readonly height: number;
}

export interface CoverSpec {
  readonly label: string;
  readonly value: string;
  readonly labelLines: readonly string[];
  readonly valueLines: readonly string[];
  readonly x: number;
  readonly y: number;
  readonly w: number;
}

export interface CoverLayout {
  readonly kicker: string;
  readonly kickerY: number;
  readonly titleLines: readonly string[];
  readonly titleSize: number;
  readonly titleY: number;
  readonly titleLeading: number;
  readonly byline: string;
  readonly bylineY: number;
  readonly preview?: Box;
  readonly previewCaption: string;
  readonly previewCaptionY: number;
  readonly specs: readonly CoverSpec[];
  readonly notesHeadingY: number;
  readonly notesY: number;
  readonly notes: readonly string[];
  readonly brandHeader?: CoverBrandHeader;
}

export interface CoverContext {
  readonly content: Box;
  readonly fonts: PrintFontSet;
  readonly info: PrintInfo;
  readonly wording: PrintWording;
  readonly pattern: Pattern;
  /** Rows of the colour key. */
  readonly colorCount: number;
  readonly brand: PrintBrand | null;
  readonly coverPicture: RgbaPicture | null;
}

export const COVER_LAYOUT = {
  brandBand: 36,
  logoHeight: 26,
  logoMaxWidth: 150,
  nameGap: 10,
  nameSize: 11,
  titleSize: 26,
  smallTitleSize: 20,
  labelSize: 6.5,
  valueSize: 10,
} as const;

const usableLogo = (logo: RgbaPicture | null): logo is RgbaPicture =>
  logo !== null && logo.width > 0 && logo.height > 0 && logo.data.length >= logo.width * logo.height * 4;

/** The cover's brand band, 36 high: logo at the left, the business name after it. */
export function layoutCoverBrandHeader(
  brand: PrintBrand | null,
  fonts: PrintFontSet,
  box: Box,
): CoverBrandHeader | undefined {
  const L = COVER_LAYOUT;
  const name = brand?.businessName.trim() ?? "";
  if (!brand || (name === "" && !usableLogo(brand.logo))) return undefined;
  let logo: Box | undefined;
  if (usableLogo(brand.logo)) {
    const aspect = brand.logo.width / brand.logo.height;
    let w = L.logoHeight * aspect;
    if (w > L.logoMaxWidth) w = L.logoMaxWidth;
    if (name !== "" && w > box.w / 2) w = box.w / 2;
    const h = w / aspect;
    logo = { x: box.x, y: box.y + (L.brandBand - h) / 2, w, h };
  }
  const nameX = logo ? logo.x + logo.w + L.nameGap : box.x;
  const room = box.x + box.w - nameX;
  const fitted = name !== "" && room > L.nameSize ? fitText(fonts, "sans", L.nameSize, name, room) : "";
  return {
    ...(logo ? { logo } : {}),
    name: fitted,
    nameX,
    nameY: box.y + 18 + L.nameSize * 0.35,
    nameSize: L.nameSize,
    height: L.brandBand,
  };
}

function titleLines(fonts: PrintFontSet, title: string, width: number): { lines: string[]; size: number } {
  const L = COVER_LAYOUT;
  let size: number = L.titleSize;
  let lines = wrapText(fonts, "sansBold", size, title, width);
  if (lines.length > 2) {
    size = L.smallTitleSize;
    lines = wrapText(fonts, "sansBold", size, title, width);
  }
  if (lines.length > 3) lines = [lines[0], lines[1], fitText(fonts, "sansBold", size, `${lines[2]}…`, width)];
  return { lines, size };
}

function specList(info: PrintInfo, wording: PrintWording, colorCount: number): { label: string; value: string }[] {
  const sizes = info.exportSizes;
  const all = [
    ...(sizes
      ? [
          { label: sizes.label, value: sizes.text },
          { label: "", value: sizes.designed },
          { label: "", value: sizes.key },
        ]
      : []),
    { label: wording.specFinished, value: info.finishedText },
    { label: info.countHeader, value: info.gridText },
    { label: wording.specYarn, value: info.yarnText },
    { label: wording.specTool(info.tool), value: info.hookText },
    { label: wording.specRows, value: info.rowsText },
    { label: wording.specGauge, value: info.gaugeText },
    { label: wording.specColors, value: colorCount > 0 ? wording.formatNumber(colorCount) : "" },
    { label: wording.specStitches, value: info.totalText },
  ];
  return all.filter((s) => s.value !== "");
}

/**
 * The cover page from the top of the content box down: brand band, kicker,
 * title (at most three lines), byline, the chart preview in the room the
 * specifications leave, then the specifications in three columns.
 */
export function layoutCover(context: CoverContext): { cover: CoverLayout } {
  const { content, fonts, info, wording, pattern } = context;
  const L = COVER_LAYOUT;
  let a = content.y;
  const brandHeader = context.brand ? layoutCoverBrandHeader(context.brand, fonts, content) : undefined;
  if (brandHeader) a += L.brandBand;
  const kickerY = a + 8;
  if (info.kicker !== "") a += 18;
  const title = titleLines(fonts, info.title, content.w);
  const titleLeading = title.size * 1.12;
  const titleY = a + title.size * 0.9;
  a += title.lines.length * titleLeading;
  const byline = info.designer ? wording.byDesigner(info.designer) : "";
  const bylineY = a + 14;
  if (byline !== "") a += 22;
  a += 12;

  const w3 = content.w / 3;
  const items = specList(info, wording, context.colorCount).map((s) => ({
    ...s,
    labelLines: s.label === "" ? [] : wrapText(fonts, "mono", L.labelSize, s.label, w3 - 8),
    valueLines: wrapText(fonts, "sansBold", L.valueSize, s.value, w3 - 8),
  }));
  const rowHeights: number[] = [];
  for (let i = 0; i < items.length; i += 3) {
    const heights = items
      .slice(i, i + 3)
      .map((s) => 21 + (Math.max(1, s.labelLines.length) - 1) * 9 + (s.valueLines.length - 1) * 12 + 11);
    rowHeights.push(Math.max(32, ...heights));
  }
  const specsHeight = rowHeights.reduce((s, h) => s + h, 0);

  const { cols, rows, cellAspect, offset } = pattern.grid;
  const room = content.y + content.h - a - specsHeight - 16 - 14;
  const picture = context.coverPicture;
  let preview: Box | undefined;
  if (room > 60 && cols > 0 && rows > 0 && (!info.exportSizes || picture)) {
    const aspect = picture
      ? picture.width / picture.height
      : ((cols + (offset === "rows" ? 0.5 : 0)) * (cellAspect > 0 ? cellAspect : 1)) /
        (rows + (offset === "columns" ? 0.5 : 0));
    let w = content.w;
    let h = w / aspect;
    const maxH = Math.min(room, content.w * 0.9);
    if (h > maxH) {
      h = maxH;
      w = h * aspect;
    }
    preview = { x: content.x + (content.w - w) / 2, y: a, w, h };
  }
  const previewCaption = preview ? wording.previewCaption : "";
  const previewCaptionY = preview ? a + preview.h + 10 : 0;
  if (preview) a += preview.h + 26;

  let top = a;
  const specs: CoverSpec[] = items.map((s, i) => {
    if (i > 0 && i % 3 === 0) top += rowHeights[i / 3 - 1];
    return { ...s, x: content.x + (i % 3) * w3, y: top, w: w3 - 8 };
  });
  return {
    cover: {
      kicker: info.kicker,
      kickerY,
      titleLines: title.lines,
      titleSize: title.size,
      titleY,
      titleLeading,
      byline,
      bylineY,
      ...(preview ? { preview } : {}),
      previewCaption,
      previewCaptionY,
      specs,
      notesHeadingY: 0,
      notesY: 0,
      notes: [],
      ...(brandHeader ? { brandHeader } : {}),
    },
  };
}
