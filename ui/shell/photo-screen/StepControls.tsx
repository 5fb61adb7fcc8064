import { useId } from "react";
import { Button, Slider } from "../components";
import { useCore } from "../frame/core-context";
import { radioKeys } from "../start/radio-keys";
import { ChoiceOption } from "../start/SizeSection";
import { isWholeCrop } from "./crop";
import { chooseCrop, cropChoice, rotated, type CropChoice, type PhotoSettings } from "./state";

interface StepProps {
  readonly settings: PhotoSettings;
  readonly onSettings: (change: (s: PhotoSettings) => PhotoSettings) => void;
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
        <Slider label={t("photo.tone.brightness")} min={-100} max={100} value={settings.brightness} field onChange={(brightness) => onSettings((s) => ({ ...s, brightness }))} />
        <Slider label={t("photo.tone.contrast")} min={-100} max={100} value={settings.contrast} field onChange={(contrast) => onSettings((s) => ({ ...s, contrast }))} />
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
