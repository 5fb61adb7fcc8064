// The colours step's yarn matching as the screen's settings keep it.
export interface YarnState {
  /** "Match to real yarn" is on. */
  readonly on: boolean;
  /** The chosen line ids, in the order they were chosen. */
  readonly lineIds: readonly string[];
  readonly pickerOpen: boolean;
  /** "Yarn I have": the user's stash first. */
  readonly stash: boolean;
  /** Stash yarn of any weight, not only the project's. */
  readonly anyWeight: boolean;
  /** "Keep my closest": the colours the stash has nothing close to keep their closest shades, unasked. */
  readonly closestKept: boolean;
}

export const YARN_OFF: YarnState = {
  on: false,
  lineIds: [],
  pickerOpen: false,
  stash: false,
  anyWeight: false,
  closestKept: false,
};
