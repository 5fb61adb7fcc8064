import { useCore } from "../../shell/core";
import { PHOTO_STEPS, type PhotoStep } from "./state";

/** The numbered steps: the ones before the current are done; a step can be gone to once it has been shown. */
export function Stepper({
  step,
  visited,
  onStep,
}: {
  readonly step: PhotoStep;
  readonly visited: readonly PhotoStep[];
  readonly onStep: (step: PhotoStep) => void;
}) {
  const { t } = useCore();
  const at = PHOTO_STEPS.indexOf(step);
  return (
    <ol className="vq-photo__steps vq-stepper" aria-label={t("photo.steps.label")}>
      {PHOTO_STEPS.map((s, i) => (
        <li key={s} data-state={i < at ? "done" : i === at ? "current" : "todo"}>
          <button
            type="button"
            disabled={!visited.includes(s)}
            aria-current={i === at ? "step" : undefined}
            onClick={() => onStep(s)}
          >
            <span className="vq-stepper__number">{i + 1}</span> {t(`photo.step.${s}`)}
          </button>
        </li>
      ))}
    </ol>
  );
}
