import { useId, type ReactNode } from "react";
import { Button, SegmentedControl, Slider } from "../../../shell/components";
import { useCore } from "../../../shell/core";
import { radioKeys } from "../../chart-size";
import { BackgroundOptions, type BackgroundState } from "../background/BackgroundPanel";
import { BackgroundFill } from "../background/BackgroundFill";
import { LightControls } from "../crop/CropStep";
import { NamedControl } from "../kit/NamedControl";
import { changedCount, portraitReset, withBackgroundChoice, withPortrait } from "../settings/portrait";
import type { PortraitBackgroundChoice, PrepareSection } from "../settings/portrait-state";
import { goToStep } from "../settings/state";
import type { StepProps } from "../kit/StepControls";
import { TouchUpBar } from "../background/TouchUpBar";
import type { SubjectStatus } from "../background/subject-mask";

const SECTIONS: readonly { readonly value: PrepareSection; readonly key: string }[] = [
  { value: "background", key: "portrait.scene" },
  { value: "light", key: "portrait.light" },
  { value: "shapes", key: "portrait.shapes" },
  { value: "details", key: "portrait.details" },
];
const BACKGROUNDS: readonly PortraitBackgroundChoice[] = ["keep", "soften", "plain"];

/** What a softened background says for the subject mask's state. */
function softenStatus(status: SubjectStatus): string {
  if (status === "working") return "portrait.soften.working";
  return status === "ready" ? "portrait.soften.ready" : "portrait.soften.unavailable";
}

/**
 * The Prepare step: the scene's background (kept, softened around the
 * subject, or a plain colour), the light, the detail the photo is smoothed
 * to, and the details kept sharp.
 */
export function PortraitPrepare({
  settings,
  onSettings,
  background,
  details,
}: StepProps & {
  readonly background: BackgroundState;
  /** The keep-details group. */
  readonly details: ReactNode;
}) {
  const { t } = useCore();
  const id = useId();
  const p = settings.portrait;
  if (!p) return null;
  const { subject, touchUp, onTouchUp } = background;
  const choiceId = (choice: string) => `${id}-${choice}`;
  const chooseBackground = (choice: PortraitBackgroundChoice) => {
    onSettings((s) => withBackgroundChoice(s, choice));
    if (choice !== "plain") onTouchUp((v) => ({ ...v, open: false }));
  };
  return (
    <>
      <NamedControl label={t("portrait.prepare")}>
        <SegmentedControl
          label={t("portrait.prepare")}
          options={SECTIONS.map(({ value, key }) => ({ value, label: t(key) }))}
          value={p.section}
          onChange={(section) => onSettings((s) => withPortrait(s, { section }))}
        />
      </NamedControl>
      {p.section === "background" && (
        <fieldset className="vq-photo__group" data-portrait-background={p.background}>
          <legend className="vq-photo__question">{t("portrait.background")}</legend>
          {/* One of three: radios, so the chosen one reads as checked. */}
          <div
            className="vq-photo__row"
            role="radiogroup"
            aria-label={t("portrait.background")}
            onKeyDown={radioKeys(
              BACKGROUNDS,
              p.background,
              (c) => chooseBackground(c as PortraitBackgroundChoice),
              choiceId,
            )}
          >
            {BACKGROUNDS.map((choice) => (
              <Button
                key={choice}
                id={choiceId(choice)}
                className="vq-photo__pick"
                role="radio"
                aria-checked={p.background === choice}
                tabIndex={p.background === choice ? 0 : -1}
                onClick={() => chooseBackground(choice)}
              >
                {t(`portrait.background.${choice}`)}
              </Button>
            ))}
          </div>
          {p.background === "soften" && (
            <p className="vq-photo__note" role="status">
              {t(softenStatus(background.seeThrough ? "fallback" : subject.status))}
            </p>
          )}
          {p.background === "plain" && (
            <>
              {settings.subjectFallback && settings.backgroundMethod === "color" && (
                <p className="vq-photo__note" role="status">
                  {t("photo.bg.fallback")}
                </p>
              )}
              {subject.status === "working" && (
                <p className="vq-photo__note" role="status">
                  {t("portrait.soften.working")}
                </p>
              )}
              <BackgroundFill
                settings={settings}
                onSettings={onSettings}
                question="photo.bg.becomes"
                photoBackground={subject.photoBackground}
                yarnMatching={background.yarnMatching}
              />
              <BackgroundOptions
                settings={settings}
                onSettings={onSettings}
                seeThrough={background.seeThrough}
                subjectOffered={background.subjectOffered}
              />
              {subject.status === "ready" && settings.backgroundMethod === "subject" && (
                <Button active={touchUp.open} onClick={() => onTouchUp((v) => ({ ...v, open: !v.open }))}>
                  {t("photo.bg.touchUp")}
                </Button>
              )}
              {touchUp.open && <TouchUpBar subject={subject} view={touchUp} onView={onTouchUp} />}
            </>
          )}
        </fieldset>
      )}
      {p.section === "light" && <LightControls settings={settings} onSettings={onSettings} />}
      {p.section === "shapes" && (
        <fieldset className="vq-photo__group">
          <NamedControl label={t("portrait.detail")}>
            <Slider
              label={t("portrait.detail")}
              min={0}
              max={100}
              value={p.detail}
              field
              onChange={(detail) => onSettings((s) => withPortrait(s, { detail }))}
            />
          </NamedControl>
          <p className="vq-photo__note">{t("portrait.detail.note")}</p>
          <Button variant="link" onClick={() => onSettings(portraitReset)}>
            {t("portrait.reset")}
          </Button>
        </fieldset>
      )}
      {p.section === "details" && details}
    </>
  );
}

/**
 * The Preview step: the changed stitches shown and counted, the note on
 * colours, back to the crop, and the help article on clearer portraits.
 */
export function PortraitPreview({
  settings,
  onSettings,
  changed,
}: StepProps & {
  /** The shown result's changed-stitch map, when it has one. */
  readonly changed: Uint8Array | undefined;
}) {
  const { t } = useCore();
  const helpId = useId();
  const p = settings.portrait;
  if (!p) return null;
  const count = p.showChanged ? changedCount(changed) : null;
  return (
    <fieldset className="vq-photo__group">
      <legend className="vq-photo__question">{t("portrait.review")}</legend>
      <label className="vq-photo__check">
        <input
          type="checkbox"
          checked={p.showChanged}
          onChange={(event) => {
            const showChanged = event.currentTarget.checked;
            onSettings((s) => withPortrait(s, { showChanged }));
          }}
        />{" "}
        {t("portrait.changed")}
      </label>
      {count !== null && (
        <p className="vq-photo__note" role="status">
          {t("portrait.changed.count", { count })}
        </p>
      )}
      <p className="vq-photo__note">{t("portrait.approx")}</p>
      <div className="vq-photo__row">
        <Button onClick={() => onSettings((s) => goToStep(s, "crop"))}>{t("portrait.adjustCrop")}</Button>
        <Button
          aria-expanded={p.helpOpen}
          aria-controls={helpId}
          onClick={() => onSettings((s) => withPortrait(s, { helpOpen: !p.helpOpen }))}
        >
          {t("portrait.help.title")}
        </Button>
      </div>
      {p.helpOpen && (
        <article id={helpId} className="vq-photo__help">
          {["review.note", "help.photo", "help.prepare", "help.chart", "help.save"].map((key) => (
            <p key={key}>{t(`portrait.${key}`)}</p>
          ))}
        </article>
      )}
    </fieldset>
  );
}
