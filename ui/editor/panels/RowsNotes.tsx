// The lines around the instruction panel's rows: the hidden-layers note,
// the abbreviations used, the yarn key and the "Write plain rows" action.
import { useMemo, useSyncExternalStore } from "react";
import { setExtensionsCommand } from "../../document";
import {
  resolveInstructionFormat,
  rowLineHelpers,
  usedAbbreviations,
  yarnKeyLines,
  type InstructionResult,
} from "../../instructions";
import { Button } from "../../shell/components";
import { useEditor } from "../view-kit/context";
import { useDocumentRevision, useShare } from "../view-kit/use-store";
import type { EditorShareHost } from "../../app/sharing";
import type { CommandRegistry } from "../../shell/commands";
import { canEdit } from "../gateway/editability";
import { performCommand } from "../gateway/run";
import { layerList, showAllLayers } from "../layers/operations";
import { blanksToMark, PLAIN_ROWS_KEY, supportsPlainRows } from "./rows";
import { cellsCount } from "../helpers";
import { markBlankSquares } from "../stitches/no-stitch";
import { useFormatInForce } from "./use-rows";

/** "Written from what's showing": rows follow the visible layers only, so say how many are hidden. */
export function HiddenLayersNote() {
  const { core } = useEditor();
  useDocumentRevision(core.doc);
  const hidden = layerList(core).filter((layer) => !layer.visible).length;
  if (hidden === 0) return null;
  return (
    <p className="vqe-panel__note" data-note="hidden-layers">
      {core.t("instructions.hiddenLayers", { count: hidden })}{" "}
      <Button size="sm" variant="link" onClick={() => showAllLayers(core)}>
        {core.t("instructions.showAllLayers")}
      </Button>
    </p>
  );
}

/** "Abbreviations": the ones the written rows use, summarised by their short forms. */
export function Abbreviations({ result }: { readonly result: InstructionResult }) {
  const { core } = useEditor();
  const format = useFormatInForce();
  const entries = useMemo(() => usedAbbreviations(result, format), [result, format]);
  if (entries.length === 0) return null;
  return (
    <details className="vqe-abbreviations">
      <summary>
        {core.t("instructions.abbreviations")}: {entries.map((e) => e.abbr).join(", ")}
      </summary>
      <dl>
        {entries.map((e) => (
          <div key={e.abbr}>
            <dt>{e.abbr}</dt>
            <dd>{e.meaning}</dd>
          </div>
        ))}
      </dl>
    </details>
  );
}

/** The yarn key lines, when the format asks for a yarn key at the top. */
export function YarnKey({ result }: { readonly result: InstructionResult }) {
  const { core } = useEditor();
  const format = useFormatInForce();
  const lines = useMemo(() => {
    if (resolveInstructionFormat(result, format).yarnKey !== "key") return [];
    return yarnKeyLines(result, rowLineHelpers(result, format));
  }, [result, format]);
  if (lines.length === 0) return null;
  return (
    <ul className="vqe-yarn-key" aria-label={core.t("instructions.yarnKey")}>
      {lines.map((line) => (
        <li key={line}>{line}</li>
      ))}
    </ul>
  );
}

/**
 * The "Follow on my phone" entry, offered where the application has the
 * command and the editor its sharing (null otherwise): it runs the command
 * while the chart takes part in sharing and the command can run; otherwise
 * it stays disabled with the reason.
 */
function followEntry(
  registry: CommandRegistry | undefined,
  share: EditorShareHost | undefined,
  enabled: boolean,
): { readonly reasonKey?: string; readonly run?: () => void } | null {
  const command = registry?.get("share.followOnPhone");
  if (!share || !command) return null;
  if (!(command.isVisible?.() ?? true)) return { reasonKey: "instructions.followOnPhoneOff" };
  if (!enabled) return { reasonKey: "instructions.followOnPhoneSignIn" };
  if (command.isEnabled?.() === false) return { reasonKey: command.disabledReasonKey?.() ?? undefined };
  return { run: () => share.followOnPhone() };
}

const noRegistry = () => () => undefined;

/** Re-renders when the application's commands change state. */
function useRegistryVersion(registry: CommandRegistry | undefined): number {
  return useSyncExternalStore(registry?.subscribe ?? noRegistry, () => registry?.version ?? 0);
}

/**
 * "More instruction options": copying the whole text, plain or as Markdown,
 * and following the chart on a phone.
 */
export function MoreOptions({ canCopy }: { readonly canCopy: boolean }) {
  const { core, host } = useEditor();
  const t = core.t;
  const { enabled } = useShare(host.share);
  useRegistryVersion(host.commands);
  const follow = followEntry(host.commands, host.share, enabled);
  const reason = follow?.reasonKey ? t(follow.reasonKey) : undefined;
  return (
    <details className="vqe-more">
      <summary>{t("instructions.more")}</summary>
      <div className="vqe-panel__actions">
        <Button size="sm" icon="copy" disabled={!canCopy} onClick={() => core.hooks.instructions?.copyAll("text")}>
          {t("instructions.copyAll")}
        </Button>
        <Button size="sm" disabled={!canCopy} onClick={() => core.hooks.instructions?.copyAll("markdown")}>
          {t("instructions.copyMarkdown")}
        </Button>
        {follow ? (
          <Button size="sm" icon="smartphone" disabled={!follow.run} aria-description={reason} onClick={follow.run}>
            {t("share.cmd.followOnPhone")}
          </Button>
        ) : null}
      </div>
      {reason ? <p className="vqe-panel__note">{reason}</p> : null}
    </details>
  );
}

/** "Write plain rows": a chart of one colour gets its rows written anyway, as one undo step. */
export function PlainRowsButton() {
  const { core } = useEditor();
  useDocumentRevision(core.doc);
  if (!supportsPlainRows(core.pattern)) return null;
  const label = core.t("instructions.plainRows");
  const write = () =>
    performCommand(
      core,
      setExtensionsCommand("setPlainRows", label, () => ({ [PLAIN_ROWS_KEY]: true })),
      label,
    );
  return (
    <Button size="sm" disabled={!canEdit(core)} onClick={write}>
      {label}
    </Button>
  );
}

/** Blank cells the rows write as gaps can be marked No stitch, so the rows shape around them instead. */
export function MarkBlanksButton({ result }: { readonly result: InstructionResult }) {
  const { core } = useEditor();
  useDocumentRevision(core.doc);
  const count = blanksToMark(core.pattern, result, canEdit(core));
  if (count === 0) return null;
  return (
    <Button size="sm" onClick={() => markBlankSquares(core)}>
      {core.t("instructions.markBlanks", { cells: cellsCount(core.t, core.pattern.craft, count) })}
    </Button>
  );
}
