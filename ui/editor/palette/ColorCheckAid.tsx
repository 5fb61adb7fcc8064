import type { Rgb } from "../../base/vocabulary";
import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore } from "react";
import type { YarnLibrary } from "../../document/yarn-library";
import { chartTools, hardForText } from "../chart-tools";
import { changeAids, type ChangeAids, type ShadeChoice } from "./change-aids";
import { useEditor } from "../view-kit/context";
import { useDocumentRevision } from "../view-kit/use-store";
import { canEdit } from "../gateway/editability";
import { linkShade } from "./operations";
import { openColor } from "../tools/colors";

const ANY_LINE = "";

const chip = (rgb: Rgb) => (
  <span className="vqe-swatch-block" style={{ background: `rgb(${rgb.r} ${rgb.g} ${rgb.b})` }} aria-hidden="true" />
);

/** The suggested shades of the line chosen (or of every line), each taken in one step. */
function ShadeSuggestions({
  library,
  lineId,
  setLineId,
  aids,
  onChoose,
}: {
  readonly library: YarnLibrary;
  readonly lineId: string;
  readonly setLineId: (id: string) => void;
  readonly aids: ChangeAids;
  readonly onChoose: (choice: ShadeChoice) => void;
}) {
  const { core } = useEditor();
  const t = core.t;
  const line = lineId === ANY_LINE ? undefined : library.findLine(lineId);
  return (
    <>
      <label>
        {t("shadePicker.line")}{" "}
        <select value={lineId} onChange={(e) => setLineId(e.target.value)}>
          <option value={ANY_LINE}>{t("shadePicker.allLines")}</option>
          {aids.lines.map((l) => (
            <option key={l.id} value={l.id}>
              {l.fullName}
            </option>
          ))}
        </select>
      </label>
      {aids.shades.length === 0 ? (
        <p>{line ? t("colorCheck.shades.none", { line: line.fullName }) : t("colorCheck.shades.anyLine")}</p>
      ) : (
        <div className="vqe-shade-list" role="list">
          {aids.shades.map((s) => (
            <button
              key={`${s.line.id}/${s.shade.code}`}
              type="button"
              role="listitem"
              disabled={!canEdit(core)}
              title={`${s.shade.name} · ${s.shade.code} · ${s.line.fullName}`}
              onClick={() => onChoose(s)}
            >
              {chip(s.shade.rgb!)}
              <span>{s.shade.name}</span>
              <span className="vqe-mono">{s.shade.code}</span>
              <span className="vqe-hint">
                {line ? "" : `${s.line.fullName} · `}
                {t("colorCheck.shades.moves", { deltaE: Math.round(s.shift) })}
              </span>
            </button>
          ))}
        </div>
      )}
    </>
  );
}

/**
 * While a colour of a hard pair is being changed: whether it is clear of its
 * partner as it stands (announced as it changes), and yarn shades that would
 * make it clear without making a colour it touches hard to tell from it.
 */
export function ColorCheckAid({ colorKey }: { readonly colorKey: number }) {
  const { core } = useEditor();
  const t = core.t;
  const check = chartTools(core).colorCheck;
  const library = check.library;
  const subscribe = useCallback((on: () => void) => check.store.subscribe(on), [check]);
  const read = useCallback(() => check.store.get().change, [check]);
  const change = useSyncExternalStore(subscribe, read);
  const revision = useDocumentRevision(core.doc);
  const ownLine = core.entry(colorKey)?.yarn?.lineId;
  const [lineId, setLineId] = useState(ownLine !== undefined && library.findLine(ownLine) ? ownLine : ANY_LINE);
  const status = useRef<HTMLDivElement>(null);
  const active = change !== null && change.key === colorKey;
  const aids = useMemo(
    () => (active ? changeAids(core, change, lineId === ANY_LINE ? null : lineId, library) : null),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the revision stands for the chart's colours and cells
    [active, change, lineId, revision, core, library],
  );
  useEffect(() => {
    if (active) status.current?.scrollIntoView?.({ block: "nearest" });
  }, [active]);
  if (!active || !aids) return null;
  const entry = core.entry(change.key)!;
  const partner = core.entry(change.partner)!;
  const { verdict } = aids;
  const choose = (choice: ShadeChoice) => {
    const key = linkShade(core, change.key, choice.line, choice.shade);
    if (key !== null && key !== change.key) openColor(core, key);
  };
  const heading = t("colorCheck.shades.heading", { color: entry.name, partner: partner.name });
  return (
    <section className="vqe-cc-aid" aria-label={heading}>
      <div ref={status} className="vqe-cc-verdict" role="status" aria-live="polite">
        {chip(partner.rgb)} <span>{t("colorCheck.clear.against", { name: partner.name })}</span>{" "}
        <strong>
          {verdict.verdict === "clear"
            ? `✓ ${t("colorCheck.clear.yes")}`
            : verdict.verdict === "everyone"
              ? t("colorCheck.clear.everyone")
              : hardForText(t, verdict.hardFor, "clear")}
        </strong>
      </div>
      <h4>{heading}</h4>
      {library.lines.length === 0 ? (
        <p className="vqe-hint" role="note">
          {t("colorCheck.shades.noLibrary")}
        </p>
      ) : (
        <ShadeSuggestions library={library} lineId={lineId} setLineId={setLineId} aids={aids} onChoose={choose} />
      )}
    </section>
  );
}
