import type { Craft } from "../../base/vocabulary";
import {
  DEFAULT_WEIGHT,
  PROJECT_KINDS,
  START_KINDS,
  type ChartSizeChoice,
  type PhotoProject,
  type StartKind,
} from "../../photo/project";
import type { ChartPhotoItem, ReadFile } from "../../shell/intake";

export type HomeSection = "home" | "recent" | "sheets";

/**
 * What the start tab shows: the home page in one of its sections, or the
 * new-chart screen of one way in. The new-chart screen goes back to the
 * home page.
 */
export type StartView =
  | { readonly step: "home"; readonly section: HomeSection }
  | { readonly step: "new"; readonly kind: StartKind }
  | PhotoView
  | ChartPhotoView
  | PatternMakerView;

/** The photo screen on a source, with the view it goes back to. */
export interface PhotoView {
  readonly step: "photo";
  readonly source: ReadFile;
  readonly project: PhotoProject;
  readonly size?: ChartSizeChoice;
  /** Portrait Studio: the photo screen tuned for faces. */
  readonly portrait?: boolean;
  readonly back: StartView;
}

/** The chart-photo screen on a photo or PDF of a printed chart, with the view it goes back to. */
export interface ChartPhotoView {
  readonly step: "chartPhoto";
  readonly source: ChartPhotoItem;
  readonly back: StartView;
}

/** The pattern maker, with the view its Cancel goes back to. */
export interface PatternMakerView {
  readonly step: "patternMaker";
  readonly back: StartView;
}

/** The view a screen opened over `shown` goes back to: the one under it when `shown` has one of its own. */
export const viewUnder = (shown: StartView): StartView =>
  shown.step === "photo" || shown.step === "chartPhoto" || shown.step === "patternMaker" ? shown.back : shown;

/** The project a photo starts with when the path gives none: the first kind of the last craft used. */
export function projectForCraft(craft: Craft): PhotoProject {
  const kind = PROJECT_KINDS.find((k) => k.craft === craft) ?? PROJECT_KINDS[0];
  return kind.fabricCount !== undefined
    ? { kindId: kind.id, weight: DEFAULT_WEIGHT, fabricCount: kind.fabricCount }
    : { kindId: kind.id, weight: DEFAULT_WEIGHT };
}

export const HOME: StartView = { step: "home", section: "home" };

const TITLE_KEYS: Readonly<Record<StartKind, string>> = {
  crochet: "start.card.crochet.title",
  knit: "start.card.knit.title",
  crossStitch: "start.card.crossStitch.title",
  blank: "start.card.blank.title",
};

/** The key of the tab's title for the view; none on the home page. */
export function viewTitleKey(view: StartView): string | null {
  if (view.step === "photo") return view.portrait ? "portrait.title" : "start.card.photo.title";
  if (view.step === "chartPhoto") return "chartPhoto.title";
  if (view.step === "patternMaker") return "pm.title";
  return view.step === "new" ? TITLE_KEYS[view.kind] : null;
}

/** The new-chart view a start intent asks for; null for the other ways in. */
export function viewForIntent(projectId: string): StartView | null {
  return (START_KINDS as readonly string[]).includes(projectId) ? { step: "new", kind: projectId as StartKind } : null;
}
