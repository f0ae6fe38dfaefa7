/*
 * Holds the Python program that sits between the server and a running office, as one string
 * constant. OfficeInstance writes it to bridge.py and starts it with the office program, the
 * profile URL and the pipe name, in the order main() unpacks them. The program forks a watcher,
 * starts the office, retries the pipe until the office answers, prints the ready line and then
 * takes one request line at a time: load, export, close, reply. Requests come in on stdin and
 * replies leave on stdout, so the office itself is started with both on /dev/null.
 */
#include "server/office/office_bridge_script.h"

// A failure is sorted by asking alive() around the conversion: a dead office before convert()
// gives "gone", so the document had no part in it, while a failed conversion after which the
// office no longer answers is turned from, say, "unreadable" into "crash". Both end the loop,
// since the connection cannot be used again. For a password, Handler aborts the loading, which may
// surface as an exception or as no document; convert() sends both down one branch and reads
// handler.password there, so that flag decides between "password" and "unreadable".
QByteArray officeBridgeScript()
{
    // The raw string keeps backslashes as they are, so "\n" in reply() reaches Python as an
    // escape, and the text may not contain the closing sequence of the PY delimiter. The watcher
    // kills its whole process group, so the bridge has to be started in a group of its own, or the
    // processes sharing the group would die too. The connect loop has no time limit: it ends when
    // the pipe answers, when the office exits with a code other than 81, or at the fourth 81,
    // after three restarts; otherwise the deadline in OfficeInstance::ensureStarted() ends the
    // wait.
    return QByteArrayLiteral(R"PY(
import json
import os
import select
import signal
import subprocess
import sys
import time


def watch_server():
    # The office must not outlive the server, even one killed outright: a
    # small process of this group waits until the server's end of stdin is
    # closed (only when the server stops this instance or dies) and then ends
    # the whole group. Forked before the office bindings start any thread.
    if os.fork() != 0:
        return
    quiet = os.open(os.devnull, os.O_RDWR)
    os.dup2(quiet, 1)
    os.dup2(quiet, 2)
    poller = select.poll()
    poller.register(0, 0)  # hang-up and errors only: no byte is taken from the bridge
    while not poller.poll():
        pass
    os.killpg(os.getpgrp(), signal.SIGKILL)
    os._exit(0)


watch_server()

import uno
import unohelper
from com.sun.star.beans import PropertyValue
from com.sun.star.task import XInteractionHandler


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def reply(obj):
    sys.stdout.write(json.dumps(obj) + "\n")
    sys.stdout.flush()


PASSWORD_REQUEST = uno.getClass("com.sun.star.task.PasswordRequest")


class Handler(unohelper.Base, XInteractionHandler):
    # Every question the office asks while loading (password, repair,
    # filter choice) is answered "abort": nothing is ever guessed.
    def __init__(self):
        self.password = False

    def handle(self, request):
        if isinstance(request.getRequest(), PASSWORD_REQUEST):
            self.password = True
        for c in request.getContinuations():
            if c.queryInterface(uno.getTypeByName("com.sun.star.task.XInteractionAbort")) is not None:
                c.select()
                return


def export_filter(doc):
    if doc.supportsService("com.sun.star.sheet.SpreadsheetDocument"):
        return "calc_pdf_Export"
    if doc.supportsService("com.sun.star.presentation.PresentationDocument"):
        return "impress_pdf_Export"
    if doc.supportsService("com.sun.star.drawing.DrawingDocument"):
        return "draw_pdf_Export"
    return "writer_pdf_Export"


def convert(desktop, request):
    handler = Handler()
    props = [
        prop("Hidden", True),
        prop("ReadOnly", True),
        # com.sun.star.document.MacroExecMode.NEVER_EXECUTE
        prop("MacroExecutionMode", 0),
        # com.sun.star.document.UpdateDocMode.NO_UPDATE: links stay as stored
        prop("UpdateDocMode", 0),
        prop("InteractionHandler", handler),
    ]
    if request.get("filter"):
        props.append(prop("FilterName", request["filter"]))
    if request.get("filterOptions"):
        props.append(prop("FilterOptions", request["filterOptions"]))
    try:
        doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(request["in"]), "_blank", 0, tuple(props))
    except Exception as e:
        doc = None
        message = str(e)
    else:
        message = "the document could not be opened"
    if doc is None:
        return {"ok": False, "reason": "password" if handler.password else "unreadable", "message": message}
    try:
        doc.storeToURL(uno.systemPathToFileUrl(request["out"]),
                       (prop("FilterName", export_filter(doc)), prop("Overwrite", True)))
    except Exception as e:
        return {"ok": False, "reason": "export", "message": str(e)}
    finally:
        try:
            doc.close(True)
        except Exception:
            pass
    return {"ok": True}


def die_with_bridge():
    # The office must not outlive the bridge, however the bridge ends.
    import ctypes
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def alive(desktop, office):
    if office.poll() is not None:
        return False
    try:
        desktop.getFrames()
        return True
    except Exception:
        return False


def start_office(soffice, profile_url, pipe):
    return subprocess.Popen(
        [soffice, "--headless", "--invisible", "--nologo", "--norestore", "--nodefault",
         "--nolockcheck", "--nofirststartwizard", "-env:UserInstallation=" + profile_url,
         "--accept=pipe,name=%s;urp;" % pipe],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, preexec_fn=die_with_bridge)


def main():
    soffice, profile_url, pipe = sys.argv[1:4]
    office = start_office(soffice, profile_url, pipe)
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    ctx = None
    restarts = 0
    while ctx is None:
        code = office.poll()
        # 81: the office made its new profile and asks to be started again
        # (its launcher would do that).
        if code == 81 and restarts < 3:
            restarts += 1
            office = start_office(soffice, profile_url, pipe)
        elif code is not None:
            sys.exit("office exited during start (%d)" % code)
        try:
            ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except Exception:
            time.sleep(0.05)
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    reply({"ready": True})
    for line in sys.stdin:
        if not line.strip():
            continue
        if not alive(desktop, office):
            # Died since the last document: this one was never tried.
            reply({"ok": False, "reason": "gone", "message": "the office had exited"})
            break
        try:
            result = convert(desktop, json.loads(line))
            if not result["ok"] and not alive(desktop, office):
                result = {"ok": False, "reason": "crash", "message": "the office exited"}
            reply(result)
            if result.get("reason") == "crash":
                break
        except Exception as e:
            # A broken bridge (office gone) ends the bridge: the server starts
            # a fresh instance for the next request.
            reply({"ok": False, "reason": "crash", "message": str(e)})
            break
    try:
        desktop.terminate()
    except Exception:
        pass
    office.kill()


main()
)PY");
}
