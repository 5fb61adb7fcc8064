import { isKnitCraft, type Units } from "../../document";
import {
  CM_PER_INCH,
  checkCellCount,
  checkFinishedLength,
  cellInches,
  hasYarnWeight,
  projectCraft,
  type ChartSizePlan,
  type PhotoProject,
  type SizeFieldError,
} from "../../photo/project";
import type { Translate } from "../../shell/text";

/** Lengths are shown in inches to a tenth, or in whole centimetres. */
export function displayLength(inches: number, units: Units): number {
  return units === "metric" ? Math.round(inches * CM_PER_INCH) : Math.round(inches * 10) / 10;
}

/** A number with at most one fraction digit, in the interface's English format. */
export const formatLength = (n: number) => new Intl.NumberFormat("en-US", { maximumFractionDigits: 1 }).format(n);

export const unitText = (t: Translate, units: Units) => t(units === "metric" ? "unit.cm" : "unit.in");

export type SizeUnit = "count" | "finished";

export type SideCheck =
  | { readonly ok: true; readonly cells: number }
  | { readonly ok: false; readonly error: SizeFieldError };

/**
 * A typed side of a custom size, as cells: a count as it stands, or a
 * finished length (inches, or centimetres with metric units) divided by one
 * cell's side. Either way the chart limits apply.
 */
export function checkSide(
  text: string,
  unit: SizeUnit,
  across: boolean,
  project: PhotoProject,
  units: Units,
): SideCheck {
  if (unit === "count") {
    const check = checkCellCount(text);
    return check.ok ? { ok: true, cells: check.value } : check;
  }
  const check = checkFinishedLength(text);
  if (!check.ok) return check;
  const inches = units === "metric" ? check.value / CM_PER_INCH : check.value;
  const cell = cellInches(project);
  const cells = Math.round(inches / (across ? cell.widthIn : cell.heightIn));
  const counted = checkCellCount(String(cells));
  return counted.ok ? { ok: true, cells } : counted;
}

/** What a side's field shows for a planned number of cells. */
export function sideText(cells: number, unit: SizeUnit, across: boolean, project: PhotoProject, units: Units): string {
  if (unit === "count") return String(cells);
  const cell = cellInches(project);
  return formatLength(displayLength(cells * (across ? cell.widthIn : cell.heightIn), units));
}

/** "About 8 × 10 in on 14-count aida", or "… with worsted yarn", then the size of one cell. */
export function aboutText(
  t: Translate,
  project: PhotoProject,
  plan: ChartSizePlan,
  units: Units,
  fabricTitle: string,
): string {
  const size = {
    width: formatLength(displayLength(plan.widthIn, units)),
    height: formatLength(displayLength(plan.heightIn, units)),
    unit: unitText(t, units),
  };
  const craft = projectCraft(project);
  const about =
    craft === "crossStitch"
      ? t("newPattern.about.fabric", { ...size, fabric: fabricTitle })
      : hasYarnWeight(craft)
        ? t("newPattern.about", { ...size, weight: t(`newPattern.weightWord.${project.weight}`) })
        : t("newPattern.aboutPlain", size);
  const perCell = t("photo.size.perCell", {
    size: formatLength(units === "metric" ? plan.cellWidthIn * CM_PER_INCH : plan.cellWidthIn),
    unit: unitText(t, units),
    cell: t(`noun.cell.${craft}`),
  });
  return `${about}, ${perCell}`;
}

/** The weight's label: its name with the hook or, for knitting, the needle size. */
export function weightLabel(
  t: Translate,
  project: PhotoProject,
  weight: { readonly weight: number; readonly hookMm: number; readonly needleMm: number },
): string {
  const knit = isKnitCraft(projectCraft(project));
  return t(knit ? "newPattern.weight.needles" : "newPattern.weight.hook", {
    name: t(`newPattern.weightName.${weight.weight}`),
    mm: formatLength(knit ? weight.needleMm : weight.hookMm),
  });
}
