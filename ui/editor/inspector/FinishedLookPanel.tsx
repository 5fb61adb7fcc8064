// The finished-look panel: the piece's edge and its colours, the fabric
// drape and saving the picture, each change one undo step.
import type { PaletteKey } from "../../document";
import { borderColourKey, FINISHED_REDESIGN_DEFAULT, readFinishedLook, type FinishedEdgeKind } from "../../print";
import { toCssHex } from "../../render";
import { finishedPanelRows, finishedSubtitle } from "../display/finished";
import { canEdit } from "../gateway/editability";
import { appCommand } from "./app-command";
import { useEditor } from "../view-kit/context";
import { Choice, Switch } from "../view-kit/option-rows";
import { useDocumentRevision } from "../view-kit/use-store";
import { changeFinishedLook } from "./finished-look";

interface SwatchOption {
  readonly key: PaletteKey | null;
  readonly label: string;
  readonly css: string | null;
}

function Swatches({
  label,
  value,
  options,
  disabled,
  onChange,
}: {
  readonly label: string;
  readonly value: PaletteKey | null;
  readonly options: readonly SwatchOption[];
  readonly disabled: boolean;
  readonly onChange: (key: PaletteKey | null) => void;
}) {
  return (
    <div className="vqe-opt-row" role="radiogroup" aria-label={label}>
      <span className="vqe-opt-label">{label}</span>
      <div className="vqe-fl-swatches">
        {options.map((option) => (
          <button
            key={option.key ?? "none"}
            type="button"
            role="radio"
            aria-checked={option.key === value}
            aria-label={option.label}
            title={option.label}
            disabled={disabled}
            className={option.css ? "vqe-fl-swatch" : "vqe-fl-swatch vqe-fl-swatch--text"}
            style={option.css ? { background: option.css } : undefined}
            onClick={() => option.key !== value && onChange(option.key)}
          >
            {option.css ? null : option.label}
          </button>
        ))}
      </div>
    </div>
  );
}

export function FinishedLookPanel() {
  const { core } = useEditor();
  useDocumentRevision(core.doc);
  const t = core.t;
  const pattern = core.pattern;
  const record = readFinishedLook(pattern);
  const redesign = core.props.finishedRedesign ?? FINISHED_REDESIGN_DEFAULT;
  const rows = finishedPanelRows(pattern.craft, record, redesign);
  const subtitle = finishedSubtitle(pattern);
  const disabled = !canEdit(core);
  const save = appCommand(core.props.commands, "file.savePicture");
  const swatches: SwatchOption[] = pattern.palette.map((entry) => ({
    key: entry.key,
    label: entry.name || toCssHex(entry.rgb),
    css: toCssHex(entry.rgb),
  }));
  return (
    <section className="vqe-subsection vqe-fl-panel" aria-labelledby="vqe-fl-heading">
      <h3 id="vqe-fl-heading">{t("fl.panel.title")}</h3>
      <p className="vqe-opt-hint">
        {t(subtitle.key, subtitle.stitchKey ? { stitch: t(subtitle.stitchKey) } : undefined)}
      </p>
      {rows.edges ? (
        <Choice<FinishedEdgeKind>
          label={t("fl.edges")}
          value={record.edge}
          disabled={disabled}
          options={rows.edges.map((edge) => [edge, t(`fl.edge.${edge}`)])}
          onChange={(edge) => changeFinishedLook(core, { edge })}
        />
      ) : null}
      {rows.border ? (
        <>
          <Swatches
            label={t("fl.border.color")}
            value={borderColourKey(pattern, record)}
            options={swatches}
            disabled={disabled}
            onChange={(borderKey) => changeFinishedLook(core, { borderKey })}
          />
          <Choice<1 | 2 | 3>
            label={t("fl.rounds")}
            value={record.rounds}
            disabled={disabled}
            options={([1, 2, 3] as const).map((n) => [n, t("fl.rounds.n", { n })])}
            onChange={(rounds) => changeFinishedLook(core, { rounds })}
          />
        </>
      ) : null}
      {rows.fringe ? (
        <>
          <Swatches
            label={t("fl.fringe.color")}
            value={record.fringeKey}
            options={[{ key: null, label: t("fl.fringe.matches"), css: null }, ...swatches]}
            disabled={disabled}
            onChange={(fringeKey) => changeFinishedLook(core, { fringeKey })}
          />
          <Choice<"short" | "long">
            label={t("fl.length")}
            value={record.fringeLength}
            disabled={disabled}
            options={[
              ["short", t("fl.length.short")],
              ["long", t("fl.length.long")],
            ]}
            onChange={(fringeLength) => changeFinishedLook(core, { fringeLength })}
          />
        </>
      ) : null}
      {rows.fabric ? (
        <Switch
          label={t("fl.fabric")}
          on={record.fabric}
          onChange={() => !disabled && changeFinishedLook(core, { fabric: !record.fabric })}
        />
      ) : null}
      {save ? (
        <button type="button" className="vqe-fl-save" disabled={!save.enabled} onClick={save.run}>
          {t("fl.save")}
        </button>
      ) : null}
    </section>
  );
}
