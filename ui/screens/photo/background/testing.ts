// The background tests' subject masks and background states.
import type { BackgroundState } from "./BackgroundPanel";
import type { SubjectMaskState, SubjectStatus } from "./subject-mask";
import { TOUCH_UP_VIEW } from "./touch-up";

export const subjectOf = (status: SubjectStatus, found: Partial<SubjectMaskState> = {}): SubjectMaskState => ({
  status,
  mask: null,
  maskId: null,
  drawMask: null,
  liveVersion: 0,
  photoBackground: null,
  paint: () => {},
  endStroke: () => {},
  undo: () => {},
  redo: () => {},
  startOver: () => {},
  canUndo: false,
  canRedo: false,
  edited: false,
  ...found,
});
export const backgroundOf = (
  seeThrough: boolean,
  status: SubjectStatus,
  found: Partial<SubjectMaskState> = {},
  onTouchUp: BackgroundState["onTouchUp"] = () => {},
): BackgroundState => ({
  seeThrough,
  subject: subjectOf(status, found),
  subjectOffered: true,
  yarnMatching: false,
  touchUp: TOUCH_UP_VIEW,
  onTouchUp,
});
export const NO_BACKGROUND = backgroundOf(false, "off");
