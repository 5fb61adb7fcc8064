// The render package as the scene painter's bench hands it to the painter: the same
// operations, but while a list is given every fill is also recorded there
// (polygons, rule, colour, opacity). Groups are recorded one fill a group.
import {
  fillPolygonGroups as fillGroups,
  fillPolygons as fill,
  type FillRule,
  type Polygon,
  type PolygonGroup,
  type RgbaPicture,
} from "../../../render";
import type { Rgb } from "../../../base/vocabulary";

export * from "../../../render";

export interface RecordedFill {
  readonly polys: readonly Polygon[];
  readonly rgb: Rgb;
  readonly alpha: number;
  readonly rule: FillRule;
}

let sink: RecordedFill[] | null = null;

/** Records the fills into the list from now on; null stops. */
export function recordFills(into: RecordedFill[] | null): void {
  sink = into;
}

export function fillPolygons(
  picture: RgbaPicture,
  polygons: readonly Polygon[],
  rgb: Rgb,
  alpha = 1,
  rule: FillRule = "nonzero",
): void {
  sink?.push({ polys: polygons, rgb, alpha, rule });
  fill(picture, polygons, rgb, alpha, rule);
}

export function fillPolygonGroups(picture: RgbaPicture, groups: readonly PolygonGroup[], alpha = 1): void {
  for (const g of groups) sink?.push({ polys: g.polys, rgb: g.rgb, alpha, rule: "evenodd" });
  fillGroups(picture, groups, alpha);
}
