import { useEffect, useMemo, useRef } from "react";
import { type AppCore, type MenuApi, CoreProvider, useLayout, useSettings } from "../core";
import { registerAppCommands } from "../app-commands";
import { dialogTableFor } from "./dialogs";
import { SCREEN_VIEWS } from "./views";
import { watchWindowFocus } from "./startup";
import { moveFocusToRegion } from "../keys";
import { quitApp } from "../quit";
import { installIntake, pastePictureFromMenu } from "../intake";
import { CrashBoundary } from "../crash";
import { OverlayProvider } from "../overlays";
import { ThemeProvider, useAppliedTheme } from "../theme-context";
import { AppChrome } from "../frame";
import { startShareTabSync } from "../../screens/share";
import { lazyScreen } from "./lazy-screen";

// The crash card's report loads when the user asks for it.
const CrashReport = lazyScreen(() => import("../../screens/report").then((m) => m.CrashReport));

export interface AppRootProps {
  readonly core: AppCore;
  readonly menuApi: MenuApi;
  readonly appVersion: string;
}

/** The outermost component, mounted once by boot (`mountApp`, which runs the start-up sequence beside it). */
export function AppRoot({ core, menuApi, appVersion }: AppRootProps) {
  return (
    <CoreProvider core={core}>
      <OverlayProvider t={core.t} suspendKeys={core.dispatcher.suspend} coarsePointer={core.coarsePointer}>
        <Frame core={core} menuApi={menuApi} appVersion={appVersion} />
      </OverlayProvider>
    </CoreProvider>
  );
}

function Frame({ core, menuApi, appVersion }: AppRootProps) {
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

  useEffect(() => watchWindowFocus(core), [core]);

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
