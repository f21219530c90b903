"""Python threads blurring at once each get their own bits, and the interpreter runs on while the
module renders."""
import threading
import time

import numpy as np
import tavikblur
from conftest import make_image, same_bits

JOBS = [
    (make_image(np.float32, 4, seed=11, height=120, width=90), dict(amount=15, repeat=3)),
    (make_image(np.uint16, 4, seed=12, height=64, width=150),
     dict(amount=4, bias="horizontal", legacy=True, smoothness=30)),
    (make_image(np.uint8, 3, seed=13, height=97, width=71), dict(amount=25, downsample=0.5)),
]


def test_threads_blurring_at_once_each_get_their_own_bits():
    expected = [tavikblur.blur(image, **settings) for image, settings in JOBS]
    rounds = 6
    start = threading.Barrier(len(JOBS))
    results = [[] for _ in JOBS]

    def work(job):
        image, settings = JOBS[job]
        start.wait()
        for _ in range(rounds):
            results[job].append(tavikblur.blur(image, **settings))

    threads = [threading.Thread(target=work, args=(job,)) for job in range(len(JOBS))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for job, expect in enumerate(expected):
        assert len(results[job]) == rounds
        for result in results[job]:
            assert same_bits(result, expect)


def test_the_interpreter_runs_while_the_module_renders():
    """A thread stamps the clock while another blurs a large frame. Were the GIL held through
    the render, no stamp could fall in its middle."""
    image = make_image(np.float32, 4, seed=14, height=1000, width=1000)
    tavikblur.blur(image[:50, :50], amount=60)  # instances and memory, outside the measure
    span = {}
    rendering = threading.Event()
    stamps = []

    def render():
        rendering.set()
        span["start"] = time.perf_counter()
        tavikblur.blur(image, amount=60, repeat=3)
        span["end"] = time.perf_counter()

    worker = threading.Thread(target=render)
    worker.start()
    rendering.wait()
    while worker.is_alive():
        stamps.append(time.perf_counter())
        time.sleep(0.001)
    worker.join()
    middle = (span["start"] + span["end"]) / 2
    quarter = (span["end"] - span["start"]) / 4
    assert any(abs(stamp - middle) < quarter for stamp in stamps), (span, len(stamps))
