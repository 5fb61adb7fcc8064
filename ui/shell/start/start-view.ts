import { START_KINDS, type StartKind } from "../../photo";

export type HomeSection = "home" | "recent";

/**
 * What the start tab shows: the home page in one of its sections, or the
 * new-chart screen of one way in. The new-chart screen goes back to the
 * home page.
 */
export type StartView = { readonly step: "home"; readonly section: HomeSection } | { readonly step: "new"; readonly kind: StartKind };

export const HOME: StartView = { step: "home", section: "home" };

const TITLE_KEYS: Readonly<Record<StartKind, string>> = {
  crochet: "start.card.crochet.title",
  knit: "start.card.knit.title",
  crossStitch: "start.card.crossStitch.title",
  blank: "start.card.blank.title",
};

/** The key of the tab's title for the view; none on the home page. */
export function viewTitleKey(view: StartView): string | null {
  return view.step === "new" ? TITLE_KEYS[view.kind] : null;
}

/** The view a start intent asks for; null for ways in whose screens this build lacks. */
export function viewForIntent(projectId: string): StartView | null {
  return (START_KINDS as readonly string[]).includes(projectId) ? { step: "new", kind: projectId as StartKind } : null;
}

/** The texts saying what is missing for the intents whose screens are not built. */
export const MISSING_INTENTS: Readonly<Record<string, string>> = {
  photo: "start.missing.photo",
  "portrait-studio": "start.missing.portrait",
  chartPhoto: "start.missing.chartPhoto",
  "pattern-maker": "start.missing.patternMaker",
};
