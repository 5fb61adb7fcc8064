import { useId } from "react";
import { defaultPreset, presetOf, projectCraft, projectSizeGroup } from "../../../photo";
import { Button, Disclosure, Slider, Switch } from "../../../shell/components";
import { effectiveMode } from "../../../shell/editing-mode";
import { useCore, useSettings } from "../../../shell/core";
import { radioKeys, ChoiceOption } from "../../chart-size";
import { BackgroundOptions, BackgroundPanel, type BackgroundState } from "../background/BackgroundPanel";
import { NamedControl } from "../kit/NamedControl";
import { backToRectangle, startFreehand } from "./freehand";
import { canMatchShape, withMatchShape } from "./shape";
import { chooseCrop, cropChoice, rotated, type CropChoice } from "../settings/crop-choice";
import type { StepProps } from "../kit/StepControls";
import type { ThingChoice } from "../pick/thing-picker";
import { PickerNote, SmartSelectBar } from "../pick/SmartSelectBar";
import type { RemoveTool } from "../remove/remove-tool";
import { RemoveCard, RemoveStatus } from "../remove/RemoveTool";
import type { SharpenTool } from "./sharpen";
import { SharpenOffer } from "./SharpenOffer";

/** A slider from -100 to 100 with its name shown above it. */
function NamedSlider({
  label,
  value,
  onChange,
}: {
  readonly label: string;
  readonly value: number;
  readonly onChange: (value: number) => void;
}) {
  return (
    <NamedControl label={label}>
      <Slider label={label} min={-100} max={100} value={value} field onChange={onChange} />
    </NamedControl>
  );
}

/** The light: brightness, contrast and their reset. */
export function LightControls({ settings, onSettings }: StepProps) {
  const { t } = useCore();
  return (
    <fieldset className="vq-photo__group">
      <NamedSlider
        label={t("photo.tone.brightness")}
        value={settings.brightness}
        onChange={(brightness) => onSettings((s) => ({ ...s, brightness }))}
      />
      <NamedSlider
        label={t("photo.tone.contrast")}
        value={settings.contrast}
        onChange={(contrast) => onSettings((s) => ({ ...s, contrast }))}
      />
      <Button
        variant="link"
        aria-label={t("photo.tone.resetLabel")}
        disabled={settings.brightness === 0 && settings.contrast === 0}
        onClick={() => onSettings((s) => ({ ...s, brightness: 0, contrast: 0 }))}
      >
        {t("photo.tone.reset")}
      </Button>
    </fieldset>
  );
}

/** The picture's size as the engine works it: before the turn, and after it. */
export interface PictureSize {
  readonly width: number;
  readonly height: number;
  readonly turned: { readonly width: number; readonly height: number };
}

/**
 * "How much of the picture?": all of it, a framed part or one picked thing, keeping the
 * preset's shape, the quarter turn, the light, removing the background,
 * and More options.
 */
export function CropStep({
  settings,
  onSettings,
  big,
  picture,
  background,
  thing,
  remove,
  sharpen,
}: StepProps & {
  readonly big: boolean;
  readonly picture: PictureSize;
  readonly background: BackgroundState;
  /** Absent when Smart Select is not offered. */
  readonly thing?: ThingChoice | null;
  /** Absent when "Remove something" is not offered. */
  readonly remove?: RemoveTool | null;
  /** Absent when sharpening is not offered; `offer` says whether its card shows. */
  readonly sharpen?: {
    readonly tool: SharpenTool;
    readonly offer: boolean;
    /** The picture looks like small artwork (the offer's reason), not only sharpened by hand. */
    readonly looksSmall: boolean;
    readonly onDismiss: () => void;
  } | null;
}) {
  const { t } = useCore();
  const id = useId();
  const mode = useSettings();
  const choice = cropChoice(settings);
  const choices: readonly CropChoice[] = thing ? ["all", "part", "thing"] : ["all", "part"];
  const { turned } = picture;
  const choose = (c: string) => {
    onSettings((s) => chooseCrop(s, c as CropChoice, turned.width, turned.height));
    if (c === "thing") thing?.onOpen();
    else thing?.onClose();
  };
  const { size, project } = settings;
  const preset =
    size.kind === "preset" ? (presetOf(project, size.id) ?? defaultPreset(projectSizeGroup(project))) : null;
  const advanced = effectiveMode(mode, projectCraft(project)) === "advanced";
  return (
    <>
      {sharpen?.offer && (
        <SharpenOffer tool={sharpen.tool} looksSmall={sharpen.looksSmall} onDismiss={sharpen.onDismiss} />
      )}
      <fieldset className="vq-photo__group">
        <legend className="vq-photo__question">{t("photo.use.question")}</legend>
        <div
          role="radiogroup"
          aria-label={t("photo.use.question")}
          className="vq-photo__choices"
          onKeyDown={radioKeys(choices, choice, choose, (c) => `${id}-${c}`)}
        >
          {choices.map((c) => (
            <ChoiceOption
              key={c}
              id={`${id}-${c}`}
              checked={choice === c}
              onChoose={() => choose(c)}
              label={t(`photo.use.${c}`)}
            >
              {t(
                c === "thing"
                  ? "photo.use.thingNote"
                  : settings.portrait && !settings.freehand
                    ? c === "all"
                      ? "portrait.crop.note"
                      : "portrait.crop.part"
                    : c === "all"
                      ? "photo.use.allNoteFrame"
                      : !settings.freehand
                        ? "photo.use.partNote"
                        : settings.lasso
                          ? "photo.crop.freehandDone"
                          : "photo.crop.freehandNote",
              )}
            </ChoiceOption>
          ))}
        </div>
        {thing && choice !== "thing" && thing.pick.status === "unavailable" && (
          <p className="vq-photo__note" role="status">
            {t("ai.unavailable")}
          </p>
        )}
        {thing && choice === "thing" && (
          <>
            <PickerNote
              settings={settings}
              onSettings={onSettings}
              yarnMatching={background.yarnMatching}
              pick={thing.pick}
              open={thing.open}
              slow={thing.slow}
              onOpen={thing.onOpen}
              onStop={thing.onStop}
            />
            {thing.open && (
              <SmartSelectBar
                pick={thing.pick}
                adding={thing.adding}
                onAdding={thing.onAdding}
                onDone={thing.onClose}
              />
            )}
          </>
        )}
        {preset && canMatchShape(settings) && choice === "part" && !settings.freehand && (
          <Switch
            label={t("photo.opt.matchShape", { name: t(preset.labelKey) })}
            checked={settings.matchShape}
            onChange={(on) => onSettings((s) => withMatchShape(s, on, turned.width, turned.height))}
          />
        )}
        <div className="vq-photo__row">
          <Button icon="rotate-cw" onClick={() => onSettings((s) => rotated(s, picture.width, picture.height))}>
            {t("photo.crop.rotate")}
          </Button>
          {!settings.freehand && !settings.pixelArt && !settings.smartSelect && (
            <Button onClick={() => onSettings(startFreehand)}>{t("photo.crop.freehand")}</Button>
          )}
          {settings.freehand && settings.lasso && (
            <Button onClick={() => onSettings((s) => ({ ...s, lasso: null }))}>{t("photo.crop.redo")}</Button>
          )}
          {settings.freehand && (
            <Button onClick={() => onSettings((s) => backToRectangle(s, turned.width, turned.height))}>
              {t("photo.crop.backToRect")}
            </Button>
          )}
          {choice === "part" && (
            <Button variant="link" onClick={() => onSettings((s) => chooseCrop(s, "all", turned.width, turned.height))}>
              {t("photo.crop.whole")}
            </Button>
          )}
        </div>
      </fieldset>
      {remove && (
        <div className="vq-photo__group">
          <Button
            active={remove.open}
            onClick={() => {
              remove.onOpen(!remove.open);
              if (!remove.open) thing?.onClose();
            }}
          >
            {t("remove.button")}
          </Button>
          <RemoveStatus tool={remove} />
          {remove.open && <RemoveCard tool={remove} advanced={advanced} />}
        </div>
      )}
      {big && <p className="vq-photo__note">{t("photo.bigPhoto")}</p>}
      {!settings.portrait && <LightControls settings={settings} onSettings={onSettings} />}
      {!settings.pixelArt && !settings.smartSelect && !settings.portrait && (
        <BackgroundPanel settings={settings} onSettings={onSettings} background={background} />
      )}
      {/* A portrait's background is chosen on the Prepare step. */}
      {!settings.portrait && (
        <Disclosure title={t("photo.moreOptions")} defaultOpen={advanced}>
          <BackgroundOptions
            settings={settings}
            onSettings={onSettings}
            seeThrough={background.seeThrough}
            subjectOffered={background.subjectOffered}
          />
          {advanced && sharpen && (
            <Switch
              label={t("sharpen.switch")}
              description={t("sharpen.switch.desc")}
              checked={sharpen.tool.state !== "idle"}
              disabled={sharpen.tool.state === "working"}
              onChange={(on) => (on ? sharpen.tool.run() : sharpen.tool.undo())}
            />
          )}
        </Disclosure>
      )}
    </>
  );
}
