import { useId, type ReactNode } from "react";
import type { DocumentCommand, InstructionSettings, InstructionSettingsPatch, StartCorner } from "../../document";
import { languageInfo, setInstructionSettingsCommand, type FormatPreset } from "../../instructions";
import { Button, Switch } from "../../shell/components";
import { useEditor } from "../view-kit/context";
import { useDocumentRevision } from "../view-kit/use-store";
import { canEdit } from "../gateway/editability";
import { performCommand } from "../gateway/run";
import type { RowsStatus } from "./rows";
import { showToast } from "../gateway/notices";
import {
  chartLanguage,
  defaultToSave,
  formatChoice,
  offersUserDefault,
  LANGUAGE_CHOICES,
  languageCommand,
  PICKER_PRESETS,
  pickerPreset,
  SETTING_HISTORY,
  settingControls,
  type SettingControl,
} from "./settings";
import { Tiles } from "./Tiles";

const CORNERS: readonly StartCorner[] = ["topLeft", "topRight", "bottomLeft", "bottomRight"];

/** A small chart with an arrow leaving the corner the work starts from. */
function CornerPicture({ corner }: { readonly corner: StartCorner }) {
  const x = corner.endsWith("Left") ? 4 : 20;
  const y = corner.startsWith("top") ? 4 : 20;
  return (
    <svg width="24" height="24" viewBox="0 0 24 24" aria-hidden="true" className="vqe-corner">
      <rect x="2" y="2" width="20" height="20" rx="2" fill="none" stroke="currentColor" strokeWidth="1.5" />
      <circle cx={x} cy={y} r="2.5" fill="currentColor" />
      <path d={`M${x} ${y} L${24 - x} ${24 - y}`} stroke="currentColor" strokeWidth="1.5" />
      <path
        d={`M${24 - x} ${24 - y} l${x < 12 ? -5 : 5} 0 M${24 - x} ${24 - y} l0 ${y < 12 ? -5 : 5}`}
        stroke="currentColor"
        strokeWidth="1.5"
      />
    </svg>
  );
}

export function Choice<V extends string>(props: {
  label: string;
  value: V;
  options: readonly { value: V; label: string; disabled?: boolean }[];
  disabled: boolean;
  onChoose: (value: V) => void;
  help?: ReactNode;
}) {
  const id = useId();
  const select = (
    <label className="vqe-field">
      <span className="vqe-opt-label">{props.label}</span>
      <select
        value={props.value}
        disabled={props.disabled}
        aria-describedby={props.help ? `${id}-help` : undefined}
        onChange={(e) => props.onChoose(e.target.value as V)}
      >
        {props.options.map((o) => (
          <option key={o.value} value={o.value} disabled={o.disabled}>
            {o.label}
          </option>
        ))}
      </select>
    </label>
  );
  if (!props.help) return select;
  return (
    <div>
      {select}
      <p id={`${id}-help`} className="vqe-panel__note">
        {props.help}
      </p>
    </div>
  );
}

/**
 * "Change": how the rows are written. Every control is disabled when the
 * chart cannot be edited; every change is one undo step, stored with the
 * chart.
 */
export function SettingsArea({
  status,
  previewRow,
  onCustomize,
}: {
  readonly status: RowsStatus;
  readonly previewRow: number | null;
  readonly onCustomize: () => void;
}) {
  const { core, host } = useEditor();
  useDocumentRevision(core.doc);
  const t = core.t;
  const chart = core.pattern;
  const settings = chart.instructions;
  const disabled = !canEdit(core);
  const language = chartLanguage(chart);
  const userFormat = host.instructionFormat;
  const run = (control: SettingControl, command: DocumentCommand) =>
    performCommand(core, command, t(SETTING_HISTORY[control]));
  const patch = (control: SettingControl, value: InstructionSettingsPatch) =>
    run(control, setInstructionSettingsCommand(value));
  const set = <K extends keyof InstructionSettings>(
    control: SettingControl,
    key: K,
    options: readonly InstructionSettings[K][],
    prefix: string,
  ) => (
    <Choice
      key={control}
      label={t(`instructions.${control}`)}
      value={String(settings[key] ?? options[0])}
      options={options.map((value) => ({ value: String(value), label: t(`${prefix}.${String(value)}`) }))}
      disabled={disabled}
      onChoose={(value) => patch(control, { [key]: options.find((o) => String(o) === value) })}
    />
  );
  const controls = settingControls(chart, status.kind === "ok");
  const views: Record<SettingControl, () => ReactNode> = {
    language: () => (
      <Choice
        key="language"
        label={t("instructions.language")}
        value={language.lang}
        options={LANGUAGE_CHOICES.map((l) => ({
          value: l.id,
          label: l.preview ? t("instructions.languagePreview", { name: l.nativeName }) : l.nativeName,
          disabled: !l.written && l.id !== language.lang,
        }))}
        disabled={disabled}
        help={t("instructions.languageMissing")}
        onChoose={(lang) => run("language", languageCommand(lang, undefined, t(SETTING_HISTORY.language)))}
      />
    ),
    conventions: () => {
      const regions = languageInfo(language.lang).regions;
      return (
        <Choice
          key="conventions"
          label={t("instructions.conventions")}
          value={language.region ?? regions[0]?.id ?? ""}
          options={regions.map((r) => ({ value: r.id, label: r.label }))}
          disabled={disabled}
          onChoose={(region) =>
            run("conventions", languageCommand(language.lang, region, t(SETTING_HISTORY.conventions)))
          }
        />
      );
    },
    terms: () => (
      <Choice
        key="terms"
        label={t("instructions.terms")}
        value={settings.terms}
        options={[
          { value: "US", label: "US" },
          { value: "UK", label: "UK" },
        ]}
        disabled={disabled}
        onChoose={(terms) => patch("terms", { terms })}
      />
    ),
    format: () => {
      if (status.kind !== "ok") return null;
      const chosen = pickerPreset(chart, userFormat?.value);
      const presets: readonly FormatPreset[] = chosen === "custom" ? [...PICKER_PRESETS, "custom"] : PICKER_PRESETS;
      const preview = status.lines[previewRow ?? 0];
      return (
        <div key="format" className="vqe-settings__format">
          <Choice
            label={t("instructions.format")}
            value={chosen}
            options={presets.map((p) => ({ value: p, label: t(`instructions.format.${p}`) }))}
            disabled={disabled}
            onChoose={(preset) => {
              patch("format", formatChoice(preset, chart, status.result, userFormat?.value));
              if (preset === "custom") onCustomize();
            }}
          />
          {preview !== undefined ? (
            <figure className="vqe-settings__preview">
              <figcaption>{t("instructions.formatPreview")}</figcaption>
              <p>{preview}</p>
            </figure>
          ) : null}
          <div className="vqe-panel__actions">
            <Button size="sm" disabled={disabled} onClick={onCustomize}>
              {t("instructions.customize")}
            </Button>
            {userFormat ? (
              <Button
                size="sm"
                disabled={disabled}
                onClick={() => {
                  userFormat.onSave(defaultToSave(chart, status.result, userFormat.value));
                  showToast(core, t("instructions.savedDefault"));
                }}
              >
                {t("instructions.useAsDefault")}
              </Button>
            ) : null}
            {offersUserDefault(chart, userFormat?.value) ? (
              <Button size="sm" disabled={disabled} onClick={() => patch("format", { format: null })}>
                {t("instructions.useMyDefault")}
              </Button>
            ) : null}
          </div>
        </div>
      );
    },
    startCorner: () => (
      <div key="startCorner" className="vqe-settings__corner">
        <Tiles
          label={t("instructions.startCorner")}
          tiles={CORNERS.map((corner) => ({
            value: corner,
            label: t(`instructions.corner.${corner}`),
            picture: <CornerPicture corner={corner} />,
          }))}
          value={settings.startCorner}
          suggested={settings.startCorner}
          disabled={disabled}
          onChoose={(startCorner) => patch("startCorner", { startCorner })}
        />
        <p className="vqe-panel__note">
          {t("instructions.startCornerCaption", { corner: t(`instructions.corner.${settings.startCorner}`) })}
        </p>
      </div>
    ),
    leftHanded: () => (
      <Switch
        key="leftHanded"
        label={t("instructions.leftHanded")}
        checked={settings.leftHanded}
        disabled={disabled}
        onChange={(leftHanded) => patch("leftHanded", { leftHanded })}
      />
    ),
    tile: () => set("tile", "c2cTile", ["dc", "hdc", "sc"], "instructions.tile"),
    worked: () => set("worked", "knitConstruction", ["flat", "inTheRound"], "instructions.worked"),
    rowOrder: () => set("rowOrder", "rowOrder", ["alternating", "leftToRight", "rightToLeft"], "instructions.rowOrder"),
    turned: () => (
      <Switch
        key="turned"
        label={t("instructions.turned")}
        checked={settings.stitchesTurned === true}
        disabled={disabled}
        onChange={(stitchesTurned) => patch("turned", { stitchesTurned })}
      />
    ),
    rowNumbers: () => set("rowNumbers", "rowNumbering", ["bottomUp", "topDown"], "instructions.rowNumbers"),
  };
  return (
    <div className="vqe-settings" role="group" aria-label={t("instructions.settings")}>
      {controls.map((control) => views[control]())}
    </div>
  );
}
