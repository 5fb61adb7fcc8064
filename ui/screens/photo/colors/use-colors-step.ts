// Matching to yarn on the screen: the library less the hidden lines, the
// usable stash, the chosen lines' catalogue (made again only when they
// change), the stash's match of the preview after the conversion (the engine
// gets no catalogue then; the matched chart stands for the preview everywhere
// and is the chart made), the slider's largest count and the yarn-line picker.
import { useMemo, useRef, type Dispatch, type RefObject, type SetStateAction } from "react";
import type { YarnLibrary, YarnLine } from "../../../document/yarn-library";
import { projectCraft, type ColorCatalog, type EngineRunResult } from "../../../photo";
import { MAX_COLORS, type PhotoSettings } from "../settings/state";
import { stashMode, stashSliderMax } from "./stash";
import { useStashContext, useStashMatch, useStashUse, type StashContext } from "./use-stash";
import type { StashUse } from "./stash";
import {
  chosenLines,
  linesMatching,
  usePickerPlace,
  useYarnLibrary,
  yarnCatalog,
  yarnOffered,
  type PickerPlace,
} from "./yarn";
import type { YarnMatchingProps } from "./YarnMatching";

export interface ColorsStep {
  readonly library: YarnLibrary;
  readonly stash: StashContext;
  readonly use: StashUse;
  /** "Match to real yarn" is offered. */
  readonly offered: boolean;
  /** Stash mode: "Yarn I have" is in effect. */
  readonly inStash: boolean;
  readonly lines: readonly YarnLine[];
  /** The catalogue the engine snaps to, when matching to the lines. */
  readonly catalog: ColorCatalog | null;
  readonly colorsMax: number;
  /** The preview, matched to the stash in stash mode. */
  readonly chart: EngineRunResult | null;
  /** The controls column the picker is placed beside. */
  readonly panel: RefObject<HTMLElement>;
  readonly pickerPlace: PickerPlace | null;
  /** The yarn controls of the colours step, for a run asking for `asked` colours. */
  readonly yarn: (asked: number | undefined) => YarnMatchingProps | null;
}

export function useColorsStep(
  settings: PhotoSettings,
  onSettings: Dispatch<SetStateAction<PhotoSettings>>,
  linesOn: boolean,
  preview: EngineRunResult | null,
  regular: boolean,
): ColorsStep {
  const library = useYarnLibrary();
  const stash = useStashContext();
  const craft = projectCraft(settings.project);
  const { anyWeight } = settings.yarn;
  const weight = settings.project.weight;
  const use = useStashUse(stash, library, craft, weight, anyWeight);
  const offered = yarnOffered(library, settings.project, use.owned.length) && !linesOn;
  const inStash = stashMode(offered, settings.yarn);
  const lines = useMemo(() => chosenLines(library, settings.yarn.lineIds), [library, settings.yarn.lineIds]);
  const linesCatalog = useMemo(() => yarnCatalog(lines), [lines]);
  const catalog = offered && !inStash && linesMatching(lines, settings.yarn) ? linesCatalog : null;
  const panel = useRef<HTMLElement>(null);
  const pickerShown = settings.step === "colors" && offered && settings.yarn.on && settings.yarn.pickerOpen;
  const pickerPlace = usePickerPlace(panel, pickerShown, regular);
  const view = useStashMatch({ context: stash, use, lines, craft, weight, anyWeight, on: inStash, chart: preview });
  const chart = (inStash && view.chart) || preview;
  return {
    library,
    stash,
    use,
    offered,
    inStash,
    lines,
    catalog,
    colorsMax: stashSliderMax(inStash && lines.length === 0, use.usable.length, MAX_COLORS),
    chart,
    panel,
    pickerPlace: pickerShown ? pickerPlace : null,
    yarn: (asked) =>
      offered
        ? {
            settings,
            onSettings,
            lines,
            catalog,
            chart,
            asked: asked ?? MAX_COLORS,
            stash: {
              mode: inStash,
              view,
              bitLeftPercent: stash.settings.bitLeftPercent,
              onManage: stash.manage,
            },
          }
        : null,
  };
}
