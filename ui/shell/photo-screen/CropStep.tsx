import { useId } from "react";
import { Button, Slider } from "../components";
import { useCore } from "../frame/core-context";
import { radioKeys } from "../start/radio-keys";
import { ChoiceOption } from "../start/SizeSection";
import { isWholeCrop } from "./crop";
import { chooseCrop, cropChoice, rotated, type CropChoice } from "./state";
import type { StepProps } from "./StepControls";

/** A slider with its name shown above it (the slider itself carries the same name for assistive technology). */
function NamedSlider({ label, value, onChange }: { readonly label: string; readonly value: number; readonly onChange: (value: number) => void }) {
  return (
    <div className="vq-photo__field">
      <span className="vq-photo__label" aria-hidden="true">
        {label}
      </span>
      <Slider label={label} min={-100} max={100} value={value} field onChange={onChange} />
    </div>
  );
}

/** "How much of the picture?": all of it or a framed part, the quarter turn, and the light. */
export function CropStep({ settings, onSettings, big }: StepProps & { readonly big: boolean }) {
  const { t } = useCore();
  const id = useId();
  const choice = cropChoice(settings);
  const choices: readonly CropChoice[] = ["all", "part"];
  const choose = (c: string) => onSettings((s) => chooseCrop(s, c as CropChoice));
  return (
    <>
      <fieldset className="vq-photo__group">
        <legend className="vq-photo__question">{t("photo.use.question")}</legend>
        <div role="radiogroup" aria-label={t("photo.use.question")} className="vq-photo__choices" onKeyDown={radioKeys(choices, choice, choose, (c) => `${id}-${c}`)}>
          {choices.map((c) => (
            <ChoiceOption key={c} id={`${id}-${c}`} checked={choice === c} onChoose={() => choose(c)} label={t(`photo.use.${c}`)}>
              {t(c === "all" ? "photo.use.allNoteFrame" : "photo.use.partNote")}
            </ChoiceOption>
          ))}
        </div>
        <div className="vq-photo__row">
          <Button icon="rotate-cw" onClick={() => onSettings(rotated)}>
            {t("photo.crop.rotate")}
          </Button>
          {!isWholeCrop(settings.crop) && (
            <Button variant="link" onClick={() => onSettings((s) => chooseCrop(s, "all"))}>
              {t("photo.crop.whole")}
            </Button>
          )}
        </div>
      </fieldset>
      {big && <p className="vq-photo__note">{t("photo.bigPhoto")}</p>}
      <fieldset className="vq-photo__group">
        <NamedSlider label={t("photo.tone.brightness")} value={settings.brightness} onChange={(brightness) => onSettings((s) => ({ ...s, brightness }))} />
        <NamedSlider label={t("photo.tone.contrast")} value={settings.contrast} onChange={(contrast) => onSettings((s) => ({ ...s, contrast }))} />
        <Button
          variant="link"
          aria-label={t("photo.tone.resetLabel")}
          disabled={settings.brightness === 0 && settings.contrast === 0}
          onClick={() => onSettings((s) => ({ ...s, brightness: 0, contrast: 0 }))}
        >
          {t("photo.tone.reset")}
        </Button>
      </fieldset>
    </>
  );
}
