import { useMemo, useState } from "react";
import {
  resolveInstructionFormat,
  rowLineHelpers,
  setInstructionSettingsCommand,
  HEADER_TEXT_LIMIT,
  SHORT_TEXT_LIMIT,
  type InstructionFormat,
  type InstructionResult,
} from "../../instructions";
import { Button, Switch } from "../../shell/components";
import { useEditor } from "../view-kit/context";
import { canEdit } from "../gateway/editability";
import { performCommand } from "../gateway/run";
import { editFormat, sameFormat, sheetControls, type SheetControl, type SheetEdit } from "./format-sheet";
import { formatInForce } from "./rows";
import { Choice } from "./SettingsArea";

/** Placeholders shown as they are typed, not filled in. */
const TOKENS = { R: "{R}", n: "{n}", q: "{q}", token: "{n}", open: "{", close: "}" };

/**
 * "Customize format": every field of the chart's format, tried on a draft
 * with the selected row previewed as it changes; "Done" applies the draft
 * as one undo step.
 */
export function FormatSheet({
  result,
  previewRow,
  onDone,
}: {
  readonly result: InstructionResult;
  readonly previewRow: number | null;
  readonly onDone: () => void;
}) {
  const { core, host } = useEditor();
  const t = (key: string) => core.t(key, TOKENS);
  const chart = core.pattern;
  const disabled = !canEdit(core);
  const userDefault = host.instructionFormat?.value;
  const start = useMemo(
    () => resolveInstructionFormat(result, formatInForce(chart, userDefault)),
    [result, chart, userDefault],
  );
  const [draft, setDraft] = useState<InstructionFormat>(start);
  const [typed, setTyped] = useState<Partial<Record<keyof InstructionFormat, string>>>({});
  const [refused, setRefused] = useState<
    Partial<Record<keyof InstructionFormat, Extract<SheetEdit, { ok: false }>["error"]>>
  >({});
  const row = result.rows[previewRow ?? 0];
  const preview = row === undefined ? null : rowLineHelpers(result, draft).line(row);

  const edit = <F extends keyof InstructionFormat>(field: F, value: InstructionFormat[F]) => {
    const next = editFormat(draft, field, value);
    setRefused((now) => ({ ...now, [field]: next.ok ? undefined : next.error }));
    if (next.ok) setDraft(next.format);
  };
  const done = () => {
    if (!sameFormat(draft, start))
      performCommand(core, setInstructionSettingsCommand({ format: draft }), core.t("instructions.history.format"));
    onDone();
  };

  const view = (control: SheetControl) => {
    const label = t(`instructions.sheet.${control.field}`);
    if (control.kind === "switch") {
      return (
        <Switch
          key={control.field}
          label={label}
          checked={draft[control.field]}
          disabled={disabled}
          onChange={(on) => edit(control.field, on)}
        />
      );
    }
    if (control.kind === "choice") {
      return (
        <Choice
          key={control.field}
          label={label}
          value={draft[control.field]}
          options={control.options.map((value) => ({
            value,
            label: t(`instructions.sheet.${control.field}.${value}`),
          }))}
          disabled={disabled}
          onChoose={(value) => edit(control.field, value as InstructionFormat[typeof control.field])}
        />
      );
    }
    const field = control.field;
    const error = refused[field];
    const props = {
      value: typed[field] ?? draft[field],
      disabled,
      maxLength: control.multiline ? HEADER_TEXT_LIMIT : SHORT_TEXT_LIMIT,
      "aria-invalid": error !== undefined,
      onChange: (event: { target: { value: string } }) => {
        setTyped((now) => ({ ...now, [field]: event.target.value }));
        edit(field, event.target.value);
      },
    };
    return (
      <label key={field} className="vqe-field">
        <span className="vqe-opt-label">{label}</span>
        {control.multiline ? <textarea rows={4} {...props} /> : <input type="text" {...props} />}
        {field === "rowPrefix" ? (
          <span className="vqe-panel__note">{t("instructions.sheet.rowPrefixHint")}</span>
        ) : null}
        {error ? (
          <span role="alert" className="vqe-panel__note">
            {t(error === "rowLabel" ? "instructions.sheet.rowLabelError" : "instructions.sheet.tooLong")}
          </span>
        ) : null}
      </label>
    );
  };

  const controls = sheetControls(chart.craft, draft);
  const around = controls.findIndex((c) => c.field === "header");
  return (
    <div className="vqe-settings vqe-format-sheet" role="group" aria-label={t("instructions.sheet.title")}>
      <div className="vqe-panel__actions">
        <h3>{t("instructions.sheet.title")}</h3>
        <Button size="sm" onClick={done}>
          {t("instructions.sheet.done")}
        </Button>
      </div>
      {preview !== null ? (
        <figure className="vqe-settings__preview">
          <figcaption>{t("instructions.formatPreview")}</figcaption>
          <p>{preview}</p>
        </figure>
      ) : null}
      {controls.slice(0, around).map(view)}
      <fieldset className="vqe-format-sheet__around">
        <legend>{t("instructions.sheet.around")}</legend>
        {controls.slice(around).map(view)}
      </fieldset>
      <p className="vqe-panel__note">{t("instructions.sheet.footer")}</p>
    </div>
  );
}
