import { useCore } from "../../shell/core";
import { PHOTO_STEPS, type PhotoStep } from "./settings/state";
import { PORTRAIT_STEPPER, portraitStepEnabled, stepperItem } from "./settings/portrait";

/**
 * The numbered steps: the ones before the current are done. On the photo
 * screen a step can be gone to once it has been shown; in portrait mode also
 * any step up to the current one and the next while the screen can go on.
 */
export function Stepper({
  step,
  visited,
  onStep,
  portrait = null,
}: {
  readonly step: PhotoStep;
  readonly visited: readonly PhotoStep[];
  readonly onStep: (step: PhotoStep) => void;
  /** Portrait mode, and whether its screen can go on to the next step. */
  readonly portrait?: { readonly canProceed: boolean } | null;
}) {
  const { t } = useCore();
  const items = portrait ? PORTRAIT_STEPPER : PHOTO_STEPS;
  const at = items.indexOf(portrait ? stepperItem(step) : step);
  const enabled = (s: PhotoStep) =>
    portrait ? portraitStepEnabled(s, { step, visited }, portrait.canProceed) : visited.includes(s);
  return (
    <ol className="vq-photo__steps vq-stepper" aria-label={t("photo.steps.label")}>
      {items.map((s, i) => (
        <li key={s} data-state={i < at ? "done" : i === at ? "current" : "todo"}>
          <button
            type="button"
            disabled={!enabled(s)}
            aria-current={i === at ? "step" : undefined}
            onClick={() => onStep(s)}
          >
            <span className="vq-stepper__number">{i + 1}</span> {t(`${portrait ? "portrait" : "photo"}.step.${s}`)}
          </button>
        </li>
      ))}
    </ol>
  );
}
