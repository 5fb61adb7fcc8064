import { createPattern, isKnitCraft, type PaletteKey, type Pattern, type Units } from "../../document/index";
import { fabricCountOf, projectCraft, projectGauge, type PhotoProject } from "./sizes";

export interface NewChartOptions {
  readonly project: PhotoProject;
  readonly cols: number;
  readonly rows: number;
  readonly title: string;
  readonly units: Units;
  readonly terms: "US" | "UK";
}

/**
 * A new chart for a project: the craft's default palette with every cell
 * in its first colour, except cross stitch, whose cells start empty on the
 * fabric. Throws as `createPattern` does for a size outside the limits.
 */
export function newChartPattern(options: NewChartOptions): Pattern {
  const { project } = options;
  const craft = projectCraft(project);
  const crossStitch = craft === "crossStitch";
  const base = createPattern({
    craft,
    cols: options.cols,
    rows: options.rows,
    gauge: projectGauge(project),
    title: options.title,
    units: options.units,
    ...(crossStitch ? { fabric: { count: fabricCountOf(project), color: { r: 255, g: 255, b: 255 } } } : {}),
  });
  const cells = crossStitch ? base.cells : new Uint16Array(base.cells.length).fill(1 as PaletteKey);
  return {
    ...base,
    cells,
    instructions: {
      ...base.instructions,
      terms: options.terms,
      rowNumbering: crossStitch ? "topDown" : "bottomUp",
      ...(project.rowStitch ? { rowStitch: project.rowStitch } : {}),
      ...(isKnitCraft(craft) ? { knitConstruction: "flat" as const } : {}),
    },
  };
}
