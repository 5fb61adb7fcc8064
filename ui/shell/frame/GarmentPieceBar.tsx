import { useEffect, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import type { ChartTab } from "../../app/manager";
import { garmentPieceRecordOf, ownField, type ChartDocument, type Pattern } from "../../document";
import { useCore, useDocuments } from "../core";

/** The pattern maker's record of a chart when it is of version 1; else nothing. */
export function pieceRecord(pattern: Pattern | undefined): Readonly<Record<string, unknown>> | undefined {
  const record = pattern && garmentPieceRecordOf(pattern.extensions);
  return record && ownField(record, "version") === 1 ? record : undefined;
}

const textField = (record: Readonly<Record<string, unknown>>, name: string) => {
  const value = ownField(record, name);
  return typeof value === "string" && value !== "" ? value : undefined;
};

/** The toolbar marks itself crowded above this many pieces. */
const MANY_PIECES = 8;

/** Redraws once for changes of the pieces' documents that arrive together. */
function useDocumentsChanges(docs: readonly ChartDocument[]) {
  const [, setVersion] = useState(0);
  useEffect(() => {
    let queued = false;
    const redraw = () => {
      if (queued) return;
      queued = true;
      queueMicrotask(() => {
        queued = false;
        setVersion((v) => v + 1);
      });
    };
    const stops = docs.map((doc) => doc.subscribe(redraw));
    return () => stops.forEach((stop) => stop());
  }, [docs]);
}

const KEY_STEPS: Readonly<Record<string, number>> = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 };

/** The pieces of a garment tab: the drop-down and one button each, in file order. */
function GarmentPieces({ tab }: { readonly tab: ChartTab & { readonly garment: NonNullable<ChartTab["garment"]> } }) {
  const core = useCore();
  const { t } = core;
  const { pieces, active } = tab.garment;
  const [focused, setFocused] = useState<string | null>(null);
  const buttons = useRef(new Map<string, HTMLButtonElement>());
  const docs = useRef<ChartDocument[]>([]);
  const current = pieces.flatMap((p) => (p.doc ? [p.doc] : []));
  if (current.length !== docs.current.length || current.some((d, i) => d !== docs.current[i])) docs.current = current;
  useDocumentsChanges(docs.current);

  const nameOf = (piece: (typeof pieces)[number]) =>
    piece.doc ? piece.name : t("pm.pieces.cantRead", { name: piece.name });
  const select = (key: string) => {
    const piece = pieces.find((p) => p.key === key);
    if (!piece) return;
    if (!piece.doc) core.overlays.showToast({ message: t("pm.pieces.unreadable", { name: piece.name }) });
    else core.documents.setActivePiece(tab.id, key);
  };
  const onKey = (event: KeyboardEvent<HTMLButtonElement>, at: number) => {
    const step = KEY_STEPS[event.key];
    const to =
      step !== undefined
        ? (at + step + pieces.length) % pieces.length
        : event.key === "Home"
          ? 0
          : event.key === "End"
            ? pieces.length - 1
            : null;
    if (to === null) return;
    event.preventDefault();
    const key = pieces[to].key;
    setFocused(key);
    select(key);
    buttons.current.get(key)?.focus();
  };
  const stop = pieces.some((p) => p.key === focused) ? focused : active;
  // A long garment's buttons scroll: the current piece is always one in view.
  useEffect(() => {
    buttons.current.get(active)?.scrollIntoView?.({ block: "nearest", inline: "nearest" });
  }, [active]);
  return (
    <div
      className="vq-piece-bar__pieces"
      role="toolbar"
      aria-label={t("pm.pieces.label")}
      data-many={pieces.length > MANY_PIECES ? "" : undefined}
    >
      <span className="vq-piece-bar__label" aria-hidden="true">
        {t("pm.pieces.label")}
      </span>
      <select
        className="vq-piece-bar__choice"
        aria-label={t("pm.pieces.label")}
        value={active}
        onChange={(event) => select(event.target.value)}
      >
        {pieces.map((piece) => (
          <option key={piece.key} value={piece.key}>
            {nameOf(piece)}
          </option>
        ))}
      </select>
      <div className="vq-piece-bar__list">
        {pieces.map((piece, at) => {
          const changed = piece.doc?.dirty ?? false;
          return (
            <button
              key={piece.key}
              ref={(el) => void (el ? buttons.current.set(piece.key, el) : buttons.current.delete(piece.key))}
              type="button"
              className="vq-piece-bar__piece"
              aria-current={piece.key === active ? "page" : undefined}
              aria-label={changed ? t("pm.pieces.changedLabel", { name: piece.name }) : undefined}
              data-unreadable={piece.doc ? undefined : ""}
              tabIndex={piece.key === stop ? 0 : -1}
              onFocus={() => setFocused(piece.key)}
              onKeyDown={(event) => onKey(event, at)}
              onClick={() => select(piece.key)}
            >
              {changed && <span className="vq-piece-bar__dot" aria-hidden="true" />}
              {nameOf(piece)}
            </button>
          );
        })}
      </div>
    </div>
  );
}

/** The open piece charts of one set, in tab order, the current one marked. */
function SetPieces({ tab, members }: { readonly tab: ChartTab; readonly members: readonly SetMember[] }) {
  const core = useCore();
  return (
    <div className="vq-piece-bar__pieces" role="toolbar" aria-label={core.t("pm.pieces.label")}>
      <span className="vq-piece-bar__label" aria-hidden="true">
        {core.t("pm.pieces.label")}
      </span>
      <div className="vq-piece-bar__list">
        {members.map((member) => (
          <button
            key={member.id}
            type="button"
            className="vq-piece-bar__piece"
            aria-current={member.id === tab.id ? "page" : undefined}
            onClick={() => core.documents.activate(member.id)}
          >
            {member.name}
          </button>
        ))}
      </div>
    </div>
  );
}

interface SetMember {
  readonly id: string;
  readonly name: string;
}

/** The open single-piece charts of a set, in tab order. */
function setMembers(tabs: ReturnType<typeof useDocuments>["tabs"], setId: string): SetMember[] {
  return tabs.flatMap((other) => {
    if (other.kind !== "chart" || other.garment) return [];
    const record = pieceRecord(other.doc?.pattern);
    if (!record || textField(record, "setId") !== setId) return [];
    return [{ id: other.id, name: textField(record, "pieceName") ?? textField(record, "pieceId") ?? other.name }];
  });
}

/**
 * The bar above a garment's workspace: the pieces of a garment tab, or the
 * open charts of a set of separate piece charts when at least two are open,
 * then the finished garment's toggle. Nothing for an inactive tab or a chart
 * that is no garment piece.
 */
export function GarmentPieceBar({
  tab,
  active,
  toggle,
}: {
  readonly tab: ChartTab;
  readonly active: boolean;
  /** The finished garment's toggle, at the bar's end. */
  readonly toggle?: ReactNode;
}) {
  const { t } = useCore();
  const { tabs } = useDocuments();
  const record = pieceRecord(tab.doc?.pattern);
  if (!active || !record) return null;
  const setId = textField(record, "setId");
  const members = !tab.garment && setId ? setMembers(tabs, setId) : [];
  if (!tab.garment && members.length < 2 && !toggle) return null;
  return (
    <nav className="vq-piece-bar" aria-label={t("pm.pieceBar")}>
      {tab.garment ? (
        <GarmentPieces tab={{ ...tab, garment: tab.garment }} />
      ) : (
        members.length >= 2 && <SetPieces tab={tab} members={members} />
      )}
      {toggle}
    </nav>
  );
}
