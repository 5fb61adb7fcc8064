import { useEffect, useMemo, useRef } from "react";
import { type AppCore, type MenuApi, CoreProvider, useLayout, useSettings } from "../core";
import { registerAppCommands } from "../app-commands";
import { dialogTableFor } from "./dialogs";
import { SCREEN_VIEWS } from "./views";
import { runStartup, watchWindowFocus } from "./startup";
import { moveFocusToRegion } from "../keys";
import { quitApp } from "../quit";
import { installIntake, pastePictureFromMenu } from "../intake";
import { CrashBoundary } from "../crash";
import { OverlayProvider } from "../overlays";
import { ThemeProvider, useAppliedTheme } from "../theme-context";
import { AppChrome } from "../frame";
import { CrashReport } from "../../screens/report";
import { startShareTabSync } from "../../screens/share";
import type { RecoveryCandidate } from "../../app/persistence";

export interface AppRootProps {
  readonly core: AppCore;
  readonly menuApi: MenuApi;
  readonly appVersion: string;
  /** Boot's lookup of the earlier runs' work, handed to the start-up sequence. */
  readonly recoveryCandidates?: Promise<RecoveryCandidate[]>;
}

/** The outermost component: mounted once by boot; runs the start-up sequence after its first render. */
export function AppRoot({ core, menuApi, appVersion, recoveryCandidates }: AppRootProps) {
  return (
    <CoreProvider core={core}>
      <OverlayProvider t={core.t} suspendKeys={core.dispatcher.suspend} coarsePointer={core.coarsePointer}>
        <Frame core={core} menuApi={menuApi} appVersion={appVersion} recoveryCandidates={recoveryCandidates} />
      </OverlayProvider>
    </CoreProvider>
  );
}

function Frame({ core, menuApi, appVersion, recoveryCandidates }: AppRootProps) {
  const settings = useSettings();
  const layout = useLayout();
  const element = useRef<HTMLDivElement>(null);
  const { services, documents, recovery, log, t, scrub } = core;

  const target = useMemo(
    () => ({
      root: document.documentElement,
      setBackgroundColor: (color: string) => services.window.setBackgroundColor(color),
    }),
    [services],
  );
  const theme = useAppliedTheme(settings, core.coarsePointer, target);

  useEffect(
    () =>
      registerAppCommands(core, {
        beginRename: (id) => core.overlays.setRenaming(id),
        quit: () => quitApp(core),
        toggleFullScreen: () => core.services.window.toggleFullscreen(),
        moveFocusToRegion: (step) => moveFocusToRegion(step),
        canShowDialog: (kind) => kind in dialogTableFor(core),
        pastePicture: () => pastePictureFromMenu(core),
        waitingReports: () => core.supportOutbox.list().length,
      }),
    [core],
  );

  useEffect(() => installIntake(core), [core]);

  // Reports queued in this run or an earlier one go out once the service can be reached.
  useEffect(() => core.supportOutbox.start(), [core]);

  // Tester notes of the active chart's test arrive in the background.
  useEffect(() => startShareTabSync(core), [core]);

  useEffect(() => {
    const stopStartup = runStartup(core, recoveryCandidates);
    const stopFocus = watchWindowFocus(core);
    return () => {
      stopStartup();
      stopFocus();
    };
  }, [core, recoveryCandidates]);

  const scale = settings.appearance.uiScale;
  useEffect(() => {
    const root = element.current;
    if (!root) return;
    const observer = new ResizeObserver(() => core.layout.update(root.clientWidth, root.clientHeight, scale));
    observer.observe(root);
    return () => observer.disconnect();
  }, [core, scale]);

  useEffect(() => {
    document.documentElement.setAttribute("data-layout", layout.layout);
  }, [layout.layout]);

  const lastRecoveryAt = () => {
    const id = documents.getSnapshot().activeId;
    return id === null ? null : recovery.lastGoodAt(id);
  };

  return (
    <ThemeProvider theme={theme}>
      <div
        ref={element}
        className="vq-app"
        data-layout={layout.layout}
        data-short={layout.shortHeight ? "" : undefined}
        data-hand={settings.editor.handedness}
      >
        <CrashBoundary
          t={t}
          log={log}
          lastRecoveryAt={lastRecoveryAt}
          appVersion={services.appVersion}
          scrub={scrub}
          report={CrashReport}
        >
          <AppChrome menuApi={menuApi} dialogs={dialogTableFor(core)} views={SCREEN_VIEWS} appVersion={appVersion} />
        </CrashBoundary>
      </div>
    </ThemeProvider>
  );
}
