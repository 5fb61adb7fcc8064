import { useEffect, useRef, type KeyboardEvent } from "react";
import { Button, Slider, Switch } from "../../../shell/components";
import type { Translate } from "../../helpers";
import type { ReadAloudHost } from "../../host/props";
import type { ReadAloudReader, ReadAloudState, VoiceOption } from "../../read-aloud";
import { Choice } from "../SettingsArea";
import { rateForStep, SPEED_STEPS, stepForRate } from "./speed";
import { ListenSettings } from "./VoiceControls";

/** The language of a tag in the interface's own language; the tag itself when it cannot be named. */
export function languageName(tag: string, locale: string | undefined): string {
  try {
    return new Intl.DisplayNames(locale ? [locale] : undefined, { type: "language" }).of(tag) ?? tag;
  } catch {
    return tag;
  }
}

/** A voice as the list shows it: "{name} · {language}", or the name alone without a language tag. */
export function voiceLabel(t: Translate, voice: VoiceOption, locale: string | undefined): string {
  return voice.lang
    ? t("readAloud.voiceOption", { name: voice.name, language: languageName(voice.lang, locale) })
    : voice.name;
}

const DEFAULT_VOICE = "";

export interface VoiceSheetProps {
  readonly reader: ReadAloudReader;
  readonly state: ReadAloudState;
  readonly host: ReadAloudHost;
  readonly t: Translate;
  /** Voice commands exist: the listening rows are shown. */
  readonly listening: boolean;
  readonly advanced: boolean;
  readonly onDone: () => void;
}

/**
 * "Voice and speed": the voice, the speed, one colour at a time and how
 * colours are said, each written at once into the settings. Space stays
 * with its controls: it never reads on while the focus is here.
 */
export function VoiceSheet({ reader, state, host, t, listening, advanced, onDone }: VoiceSheetProps) {
  const prefs = host.prefs;
  const write = (change: Partial<typeof prefs>) => host.onPrefs({ ...prefs, ...change });
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    ref.current?.scrollIntoView?.({ block: "nearest" });
    ref.current?.querySelector<HTMLElement>(".vqe-ra__sheet-body :is(select, input, button, [tabindex='0'])")?.focus();
  }, []);
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== "Escape") return;
    event.preventDefault();
    event.stopPropagation();
    onDone();
  };
  const voices = state.voices;
  const locale = ref.current?.ownerDocument.documentElement.lang || globalThis.navigator?.language;
  const listed = prefs.voice !== null && voices.some((voice) => voice.id === prefs.voice);
  const step = stepForRate(prefs.rate);
  const rate = rateForStep(step);
  return (
    <div
      ref={ref}
      className="vqe-ra__sheet"
      role="group"
      aria-labelledby="vqe-ra-sheet-title"
      data-keys="local"
      onKeyDown={onKeyDown}
    >
      <div className="vqe-ra__sheet-head">
        <h3 id="vqe-ra-sheet-title">{t("readAloud.voiceAndSpeed")}</h3>
        <Button size="sm" onClick={onDone}>
          {t("readAloud.sheet.done")}
        </Button>
      </div>
      <div className="vqe-ra__sheet-body">
        {voices.length > 0 ? (
          <Choice
            label={t("readAloud.voice")}
            value={listed && prefs.voice !== null ? prefs.voice : DEFAULT_VOICE}
            options={[
              { value: DEFAULT_VOICE, label: t("readAloud.defaultVoice") },
              ...voices.map((voice) => ({ value: voice.id, label: voiceLabel(t, voice, locale) })),
            ]}
            disabled={false}
            onChoose={(id) => write({ voice: id === DEFAULT_VOICE ? null : id })}
          />
        ) : null}
        <div className="vqe-ra__speed">
          <span aria-hidden="true">{t("readAloud.slower")}</span>
          <Slider
            label={t("readAloud.speed")}
            min={-SPEED_STEPS}
            max={SPEED_STEPS}
            value={step}
            valueText={t("readAloud.speedValue", { percent: Math.round(rate * 100) })}
            onChange={(next) => write({ rate: rateForStep(next) })}
          />
          <span aria-hidden="true">{t("readAloud.faster")}</span>
        </div>
        <Switch
          label={t("readAloud.oneColor")}
          description={t("readAloud.oneColorHint")}
          checked={prefs.unit === "color"}
          onChange={(on) => write({ unit: on ? "color" : "row" })}
        />
        <Choice
          label={t("readAloud.colorsAs")}
          value={prefs.colors}
          options={[
            { value: "names", label: t("readAloud.colorsAs.names") },
            { value: "letters", label: t("readAloud.colorsAs.letters") },
          ]}
          disabled={false}
          onChoose={(colors) => write({ colors })}
        />
        {listening ? <ListenSettings host={host} advanced={advanced} t={t} /> : null}
        <Button
          size="sm"
          icon="play"
          disabled={voices.length === 0}
          onClick={() => reader.tryVoice(t("readAloud.say.sample"))}
        >
          {t("readAloud.tryIt")}
        </Button>
        <p className="vqe-panel__note">{t("readAloud.note")}</p>
      </div>
    </div>
  );
}
