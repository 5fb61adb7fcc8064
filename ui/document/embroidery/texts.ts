// What the user reads about an embroidery design: the makers' names, the
// reading errors, and the notices of a design being charted. The English
// table joins the text catalogue with the screen that shows these.
import { EmbroideryReadError } from "./errors";
import type { EmbroideryFormat } from "./types";

/** The catalogue's translate function, as far as these texts need it. */
export type EmbroideryTranslate = (key: string, values?: Readonly<Record<string, string | number>>) => string;

export const EMBROIDERY_TEXT_EN = {
  "embroidery.maker.DST": "Tajima (DST)",
  "embroidery.maker.PES": "Brother and Baby Lock (PES)",
  "embroidery.maker.JEF": "Janome (JEF)",
  "embroidery.maker.VP3": "Husqvarna Viking and Pfaff (VP3)",
  "embroidery.maker.HUS": "Husqvarna Viking and Pfaff (HUS)",
  "embroidery.maker.EXP": "Melco and Bernina (EXP)",
  "embroidery.maker.VIP": "Husqvarna Viking (VIP)",
  "embroidery.error.tooBig": "That embroidery file is too big to open. The limit is {max} MB.",
  "embroidery.error.empty": "There are no stitches in that design, so there's nothing to chart.",
  "embroidery.error.noSize":
    "Every stitch in that design is in the same place, so it has no size and there's nothing to draw. The file may be damaged, or it may be a placeholder rather than a finished design.",
  "embroidery.error.unknown": "We can't read that design. We open DST, PES, JEF, VP3, HUS and EXP files.",
  "embroidery.error.unverified": "We couldn't verify the design's stitches and colors: {reason}",
  "embroidery.error.corrupt": "That design file is damaged and we couldn't read enough of it to draw.",
  "embroidery.approx.title": "This is a close copy, not an exact one",
  "embroidery.approx.body":
    "{maker} designs are sewing instructions — a path the needle follows — not squares. We drew your design ({stitches} stitches, {width} × {height} mm as sewn) and turned the picture into squares, so fine detail and thin lines will change. Check the preview before you make the chart.",
  "embroidery.colors.blocks":
    "This design is sewn in {n, plural, one {# color} other {# colors}}, so the chart starts with the same number.",
  "embroidery.colors.fromFile": "The colors come from the design file.",
  "embroidery.colors.standIn":
    "A {format} file doesn't store its colors, so these are stand-ins — change them to your own yarn after you make the chart.",
  "embroidery.colors.marker": "In the design: {n}",
  "embroidery.choose.filter": "Pictures and embroidery designs",
} as const satisfies Readonly<Record<string, string>>;

export function embroideryMakerName(t: EmbroideryTranslate, format: EmbroideryFormat): string {
  return t(`embroidery.maker.${format}`);
}

/**
 * The user's text for a reading error: an `EmbroideryReadError` raised on
 * this thread (its reason is its message) or one decoded from the photo
 * engine's worker (any error named "EmbroideryReadError", its reason in
 * `reason`). Nothing for any other error.
 */
export function embroideryErrorText(t: EmbroideryTranslate, error: unknown): string | undefined {
  if (typeof error !== "object" || error === null) return undefined;
  const fields = error as { name?: unknown; kind?: unknown; reason?: unknown };
  if (fields.name !== "EmbroideryReadError") return undefined;
  const reason =
    error instanceof EmbroideryReadError ? error.message : typeof fields.reason === "string" ? fields.reason : "";
  switch (fields.kind) {
    case "tooBig":
      return t("embroidery.error.tooBig", { max: 32 });
    case "empty":
      return t("embroidery.error.empty");
    case "noSize":
      return t("embroidery.error.noSize");
    case "unknownFormat":
      return t("embroidery.error.unknown");
    case "corrupt":
      return reason
        ? t("embroidery.error.unverified", { reason: reason.slice(0, 300) })
        : t("embroidery.error.corrupt");
    default:
      return undefined;
  }
}
