import { useEffect, useMemo, useRef, useSyncExternalStore } from "react";
import { readOnlyToastKey, type ChartTab } from "../../app/manager";
import { chartSubject } from "../../app/progress";
import { Editor, type DisplayMemory, type EditorStatus as EditorReport } from "../../editor";
import { aiSwitches } from "../../base/services/ai-switches";
import { formatShortcut } from "../commands";
import { helpArticleUrl, openHelp, openSourceNotices } from "../help-links";
import { currentUiMode } from "../editing-mode";
import { editorClipboard } from "../intake";
import { editorSettingsFor, normalizeUserGradients, type SavedGradient } from "../settings";
import type { InstructionFormatSetting } from "../../instructions";
import type { EditorStatus } from "../stores";
import { renderThemeFor, useTheme } from "../theme-context";
import { pickTracingPhoto } from "./tracing-photo";
import { pickClipArtGraphic } from "./clipart-graphic";
import { fontPackageFiles } from "./font-packages";
import { useReadAloudHost } from "./read-aloud-host";
import type { ScreenViews } from "./screen-views";
import { useCore, useDocuments, useSettings, type LetteringFonts } from "../core";

/**
 * The display mode each chart was last shown in, by its file (or its tab
 * while it has none), for the rest of the run: a chart closed and opened
 * again comes back in the mode it was left in.
 */
const displayModes = new Map<string, unknown>();

const displayMemoryOf = (chartKey: string): DisplayMemory => ({
  read: () => displayModes.get(chartKey),
  write: (state) => void displayModes.set(chartKey, state),
});

/** The status bar's record of what the editor reports. */
const statusOf = (report: EditorReport): EditorStatus => ({
  ...report,
  cursor: report.cursor ?? null,
  colorUnderPointer: report.colorUnderPointer ?? null,
  selection: report.selection ?? null,
  mirror:
    report.mirror === "leftRight" || report.mirror === "topBottom" || report.mirror === "both"
      ? report.mirror
      : undefined,
});

/**
 * The chart editor for a loaded chart tab. This module and the editor load
 * together, apart from the start (`editor-host-load.ts`). The editor shows
 * its own context menu until its entries are the menus' own.
 */
export function EditorHost({
  tab,
  doc,
  active,
  lettering: letteringFonts,
  onFirstPaint,
  editorShare,
}: {
  readonly tab: ChartTab;
  readonly doc: NonNullable<ChartTab["doc"]>;
  readonly active: boolean;
  /** The lettering fonts, loaded before the host is drawn. */
  readonly lettering: LetteringFonts;
  /** Told once, after the frame that first painted the chart. */
  readonly onFirstPaint: () => void;
  readonly editorShare: ScreenViews["editorShare"];
}) {
  const core = useCore();
  // The chart tools read their remote settings groups afresh after every published snapshot.
  const remote = useSyncExternalStore(core.remoteConfig.subscribe, core.remoteConfig.getSnapshot).config.flags;
  const settings = useSettings();
  useDocuments(); // the editing mode follows the active chart's craft
  const theme = useTheme();
  const renderTheme = useMemo(() => renderThemeFor(theme), [theme]);
  const { status, overlays, registry, t, platform } = core;
  useEffect(() => () => status.remove(tab.id), [status, tab.id]);
  const chartKey = tab.path ?? tab.id;
  const displayMemory = useMemo(() => displayMemoryOf(chartKey), [chartKey]);
  const systemPicture = useMemo(() => editorClipboard(core), [core]);
  const fontPackages = useMemo(() => fontPackageFiles(core.services.files, t), [core.services.files, t]);
  const ai = core.services.ai;
  const smartSelect = useMemo(() => (ai && aiSwitches().smartSelect ? { tools: ai } : undefined), [ai]);
  const progress = useMemo(
    () => ({ store: core.progress, subject: chartSubject({ id: tab.id, path: tab.path ?? null }) }),
    [core.progress, tab.id, tab.path],
  );
  // A saved gradient joins the list in the settings (kept to the first 100), so it is there after a restart.
  const lettering = useMemo(
    () => ({ ...letteringFonts, openLicences: () => void openSourceNotices(core.services.shell) }),
    [letteringFonts, core.services.shell],
  );
  const userGradients = useMemo(
    () => ({
      list: settings.userGradients,
      onSave: (gradient: SavedGradient) =>
        core.settings.update((s) => ({ ...s, userGradients: normalizeUserGradients([...s.userGradients, gradient]) })),
    }),
    [core.settings, settings.userGradients],
  );
  const instructionFormat = useMemo(
    () => ({
      value: settings.instructionFormat,
      onSave: (format: InstructionFormatSetting) => core.settings.update((s) => ({ ...s, instructionFormat: format })),
    }),
    [core.settings, settings.instructionFormat],
  );
  const readAloud = useReadAloudHost(tab.id);
  const share = useMemo(() => editorShare(core, tab.id), [editorShare, core, tab.id]);
  const firstPaint = useRef<(() => void) | undefined>(onFirstPaint);
  const painted = () => {
    firstPaint.current?.();
    firstPaint.current = undefined;
  };
  // The editor reports from its frame loop; the frame after its first report has painted the chart.
  const onStatus = (report: EditorReport) => {
    status.set(tab.id, statusOf(report));
    if (firstPaint.current) requestAnimationFrame(painted);
  };

  return (
    <Editor
      doc={doc}
      docId={tab.id}
      chartName={tab.name}
      readOnly={tab.readOnly !== null}
      readOnlyMessage={tab.readOnly === null ? undefined : t(readOnlyToastKey(tab.readOnly))}
      uiMode={currentUiMode({
        settings: core.settings,
        registry,
        documents: { activeChart: () => (tab.doc ? { doc: tab.doc } : null) },
      })}
      settings={editorSettingsFor(settings, core.coarsePointer)}
      commands={registry}
      t={t}
      renderTheme={renderTheme}
      active={active}
      onStatus={onStatus}
      formatShortcut={(chord) => formatShortcut(chord, platform)}
      platform={platform}
      showToast={(toast) => void overlays.showToast(toast)}
      openHelpArticle={(article) =>
        void openHelp(
          (url) => core.services.shell.openUrl(url),
          t,
          (message) => void overlays.showToast({ message }),
          helpArticleUrl(article),
        )
      }
      openUrl={(address) =>
        void core.services.shell
          .openUrl(address)
          .catch(() => void overlays.showToast({ message: t("help.pageFailed") }))
      }
      colorCheck={remote.colorCheck}
      enhance={remote.enhance}
      enhanceStrengths={remote.enhanceStrengths}
      outline={remote.outline}
      yarnLibrary={remote.yarnLibrary}
      yarnMatch={remote.yarnMatch}
      finishedMinCellPx={remote.finishedLook.minCellPx}
      finishedRedesign={remote.finishedLook.redesign}
      displayMemory={displayMemory}
      progress={progress}
      spotlightColor={{
        value: settings.spotlightColor,
        onChange: (rgb) => core.settings.update((s) => ({ ...s, spotlightColor: rgb })),
      }}
      pickTracingPhoto={() => pickTracingPhoto(core)}
      pickClipArtGraphic={() => pickClipArtGraphic(core)}
      userGradients={userGradients}
      instructionFormat={instructionFormat}
      systemPicture={systemPicture}
      smartSelect={smartSelect}
      lettering={lettering}
      library={core.library}
      clipArtPrefs={core.clipArtPrefs}
      materials={core.materials}
      {...(core.graphicPacks ? { graphicPacks: core.graphicPacks } : {})}
      fonts={fontPackages}
      readAloud={readAloud}
      share={share}
    />
  );
}
