import { useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import type { CommandArgs } from "../../shell/commands";
import { CanvasArea } from "../canvas/CanvasArea";
import { ContextMenu } from "../canvas/ContextMenu";
import { EditorToasts } from "../canvas/Toasts";
import { registerEditorCommands, runEditorCommand } from "../commands/register";
import { LAYER_LIST_KEYS } from "../commands/descriptors";
import { buildEditorCommands } from "../commands/table";
import { EditorController } from "../controller/controller";
import { trackingLocked } from "../gateway/editability";
import { InsertLineDialog } from "../inspector/InsertLineDialog";
import { ClipArtDialog } from "../clipart/ClipArtDialog";
import { PastePictureDialog } from "../clipart/PastePicture";
import { AddRowsColumnsDialog } from "../inspector/AddRowsColumnsDialog";
import { FontMakerDialog } from "../inspector/FontMakerDialog";
import { GradientEditor } from "../gradients/GradientEditor";
import { TextGradientEditor } from "../lettering/TextGradientLine";
import "../gradients/gradients.css";
import { Inspector } from "../inspector/Inspector";
import { ToolRail } from "../inspector/ToolRail";
import "../inspector/inspector.css";
import { shortcutAria } from "../helpers";
import type { EditorProps } from "../host/props";
import { claimPictures } from "../selection/paste";
import { EditorContext, type EditorContextValue } from "../view-kit/context";
import { ControllerContext } from "../canvas/controller-context";
import { ASSUMED_SIZE, layoutFor } from "../view-kit/layout";
import { useUiState } from "../view-kit/use-store";
import { followProgress } from "../panels/follow";
import "./editor.css";

/**
 * The chart editor as the host sees it: one document, one controller, the
 * canvas area, the editor's own toasts and menu (unless the host shows its
 * own), a live region and the float layer. Its commands are registered
 * only while its tab is active.
 */
export function Editor(props: EditorProps) {
  const { doc } = props;
  // A new document makes a new controller; props reach it after every render.
  // eslint-disable-next-line react-hooks/exhaustive-deps -- only a new document makes a new controller
  const ctl = useMemo(() => new EditorController({ doc, props }), [doc]);
  const ui = useUiState(ctl.core);
  const root = useRef<HTMLDivElement>(null);
  const [floatLayer, setFloatLayer] = useState<HTMLDivElement | null>(null);
  const [size, setSize] = useState<{ width: number; height: number }>(ASSUMED_SIZE);
  const table = useMemo(() => buildEditorCommands(ctl.core), [ctl]);

  useLayoutEffect(() => {
    ctl.setProps(props);
  });

  useEffect(() => {
    ctl.connect();
    return () => ctl.disconnect();
  }, [ctl]);

  useEffect(() => {
    ctl.applyDisplay();
  }, [ctl, props.finishedMinCellPx]);

  const onTrackingLockChange = props.onTrackingLockChange;
  useEffect(() => {
    if (!onTrackingLockChange) return;
    let locked = trackingLocked(ctl.core);
    onTrackingLockChange(locked);
    const off = ctl.store.subscribe(() => {
      const now = trackingLocked(ctl.core);
      if (now === locked) return;
      locked = now;
      onTrackingLockChange(now);
    });
    return () => {
      off();
      onTrackingLockChange(false);
    };
  }, [ctl, onTrackingLockChange]);

  useEffect(() => (props.active ? claimPictures(ctl.core) : undefined), [ctl, props.active, props.systemPicture]);
  const progressStore = props.progress?.store;
  const progressSubject = props.progress?.subject;
  const progressKey = progressSubject ? `${progressSubject.kind}:${progressSubject.key}` : null;
  useEffect(() => {
    if (!progressStore || !progressSubject) return;
    return followProgress(ctl.core, progressStore, progressSubject);
    // The follower is made again only for another store or subject key.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [ctl, progressStore, progressKey]);

  const registry = props.commands;
  useEffect(() => {
    if (!props.active || !registry) return;
    let pending = false;
    ctl.setHooks({
      onCommandStateChanged: () => {
        if (pending) return;
        pending = true;
        requestAnimationFrame(() => {
          pending = false;
          registry.notifyStateChanged();
        });
      },
    });
    const off = registerEditorCommands(ctl.core, registry, table);
    return () => {
      off();
      ctl.setHooks({ onCommandStateChanged: null });
    };
  }, [ctl, registry, table, props.active]);

  useEffect(() => {
    const el = root.current;
    if (!el) return;
    const win = el.ownerDocument.defaultView ?? window;
    const observer = new win.ResizeObserver(() => {
      const box = el.getBoundingClientRect();
      if (box.width > 0 && box.height > 0) setSize({ width: box.width, height: box.height });
    });
    observer.observe(el);
    return () => observer.disconnect();
  }, []);

  const layout = layoutFor(size.width, size.height, props.settings.uiScale, ui.inspectorPinned);

  const value = useMemo<EditorContextValue>(() => {
    const chordOf = (id: string) => table.find((c) => c.id === id)?.shortcuts?.find((s) => !s.platforms);
    return {
      core: ctl.core,
      host: props,
      layout,
      floatLayer,
      layerListKeys: LAYER_LIST_KEYS,
      run: (id: string, args?: CommandArgs) => runEditorCommand(ctl.core, table, id, args),
      shortcutLabel: (id) => {
        const chord = chordOf(id);
        return chord ? ctl.formatShortcut(chord) : undefined;
      },
      shortcutAria: (id) => shortcutAria(chordOf(id)),
      commandState: (id) => {
        const command = table.find((c) => c.id === id);
        const enabled = command !== undefined && (command.isEnabled?.() ?? true);
        const reasonKey = enabled ? undefined : command?.disabledReasonKey?.();
        return { enabled, checked: command?.isChecked?.() ?? false, ...(reasonKey ? { reasonKey } : {}) };
      },
    };
    // layoutFor makes a new object each render: the context changes only when one of its values does.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [ctl, props, layout.size, layout.short, layout.inspector, floatLayer, table]);

  const docked = layout.inspector === "docked";
  useEffect(() => {
    ctl.setHooks({ isInspectorDocked: () => docked });
  }, [ctl, docked]);
  const inspectorShown = docked ? !ui.inspectorHidden : ui.inspectorOpen;
  const inspector = inspectorShown ? layout.inspector : "closed";
  return (
    <EditorContext.Provider value={value}>
      <ControllerContext.Provider value={ctl}>
        <div
          ref={root}
          className="vqe-editor"
          data-layout={layout.size}
          data-hand={props.settings.handedness}
          data-density={props.settings.density}
          data-mode={props.uiMode}
          data-short={layout.short || undefined}
          data-inspector={inspector}
        >
          <ToolRail />
          <CanvasArea />
          {inspectorShown ? <Inspector placement={layout.inspector} /> : null}
          <InsertLineDialog />
          <AddRowsColumnsDialog />
          <FontMakerDialog />
          <GradientEditor />
          <TextGradientEditor />
          <ClipArtDialog />
          <PastePictureDialog />
          {props.showContextMenu ? null : <ContextMenu />}
          {props.showToast ? null : <EditorToasts />}
          <div className="vqe-live" aria-live="polite">
            {ui.announce}
          </div>
          <div ref={setFloatLayer} className="vqe-float-layer" />
        </div>
      </ControllerContext.Provider>
    </EditorContext.Provider>
  );
}
