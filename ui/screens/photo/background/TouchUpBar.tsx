import { Button, SegmentedControl } from "../../../shell/components";
import { useCore } from "../../../shell/core";
import { BrushBar } from "../kit/BrushBar";
import type { SubjectMaskState } from "./subject-mask";
import { TOUCH_UP_SIZES, type TouchUpSize, type TouchUpView } from "./touch-up";

const SIZES = Object.keys(TOUCH_UP_SIZES) as TouchUpSize[];

/** The touch-up brush's toolbar: Keep or Remove, the size, Undo, Redo, Start over and Done. */
export function TouchUpBar({
  subject,
  view,
  onView,
}: {
  readonly subject: SubjectMaskState;
  readonly view: TouchUpView;
  readonly onView: (change: (v: TouchUpView) => TouchUpView) => void;
}) {
  const { t } = useCore();
  return (
    <BrushBar label={t("photo.bg.tu.bar")}>
      <SegmentedControl
        label={t("photo.bg.tu.mode")}
        value={view.mode}
        onChange={(mode) => onView((v) => ({ ...v, mode }))}
        options={[
          { value: "keep", label: t("photo.bg.tu.keep") },
          { value: "remove", label: t("photo.bg.tu.remove") },
        ]}
      />
      <SegmentedControl
        label={t("photo.bg.tu.size")}
        value={view.size}
        onChange={(size) => onView((v) => ({ ...v, size }))}
        options={SIZES.map((value) => ({ value, label: value.toUpperCase() }))}
      />
      <Button icon="rotate-ccw" disabled={!subject.canUndo} onClick={subject.undo}>
        {t("photo.bg.tu.undo")}
      </Button>
      <Button disabled={!subject.canRedo} onClick={subject.redo}>
        {t("photo.bg.tu.redo")}
      </Button>
      <Button disabled={!subject.edited} onClick={subject.startOver}>
        {t("photo.bg.tu.startOver")}
      </Button>
      <Button variant="primary" onClick={() => onView((v) => ({ ...v, open: false }))}>
        {t("photo.bg.tu.done")}
      </Button>
    </BrushBar>
  );
}
